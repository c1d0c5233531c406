/*
 * Tests the list of layout messages: numbering, index checks and deletion, then adding from two
 * threads. Both tests hold a TLock while they use the list.
 */
#include "model/LayoutMessage.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <thread>

TEST(LayoutMessagesTest, AddsNumbersAndDeletes) {
    TLayoutMessages messages;
    TLayoutMessages::TLock lock(messages);
    const TLayoutMessage* first = messages.Add(3, 7, QStringLiteral("one"));
    const TLayoutMessage* second = messages.Add(0, 0, QStringLiteral("log line"));
    EXPECT_EQ(second->ID(), first->ID() + 1);
    EXPECT_EQ(first->LayoutID(), 3);
    EXPECT_EQ(first->ItemID(), 7);
    EXPECT_EQ(first->Text(), QStringLiteral("one"));

    for (int index : {-1, 2})
        EXPECT_FALSE(messages.IsValidIndex(index));
    // With two messages, 2 and -1 lie just outside the valid indexes, and deleting them changes
    // nothing.
    messages.Delete(2);
    messages.Delete(-1);
    ASSERT_EQ(messages.Count(), 2);
    messages.Delete(0);
    ASSERT_EQ(messages.Count(), 1);
    // The remaining message moves to index 0 and stays the same object.
    EXPECT_EQ(messages.Items(0), second);
    messages.Clear();
    EXPECT_EQ(messages.Count(), 0);
}

TEST(LayoutMessagesTest, WritersOnTwoThreadsLoseNothing) {
    TLayoutMessages messages;
    auto write = [&] {
        for (int i = 0; i < 500; ++i) {
            // Locked per message, so the threads can alternate; 2 x 500 messages make 1000.
            TLayoutMessages::TLock lock(messages);
            messages.Add(0, 0, QStringLiteral("line"));
        }
    };
    std::thread worker(write);
    write();
    worker.join();
    TLayoutMessages::TLock lock(messages);
    ASSERT_EQ(messages.Count(), 1000);
    for (int i = 1; i < messages.Count(); ++i)
        EXPECT_NE(messages.Items(i)->ID(), messages.Items(i - 1)->ID());
}
