/*
 * Tests the component tree: children that register with their owner, change marks and
 * notifications that climb towards the root, and the searches, paths and checks built on the tree.
 * Most tests keep the root on the stack and create the other nodes with new, leaving it to the
 * owner to destroy them. BeginUpdate and EndUpdate nest on each node; while a node is locked, a
 * change below it marks that node but goes no higher. The last test covers the log sink, which
 * hands a text and two numbers to its listener.
 */
#include "model/MComponent.h"

#include "model/LogMessage.h"
#include "support/Error.h"

#include <gtest/gtest.h>

namespace {

// A node with a settable caption and a countable check result, for tree tests.
class TNode : public TMComponent {
public:
    explicit TNode(TMComponent* owner, const QString& caption = {}, bool valid = true)
        : TMComponent(owner), valid_(valid) {
        SetCaption(caption);
    }
    // An invalid node counts one error for itself and returns without the base check, so its
    // children are not visited. A valid node leaves the result to the base class.
    bool Check(int& errorCount) override {
        if (!valid_) {
            ++errorCount;
            return false;
        }
        return TMComponent::Check(errorCount);
    }

private:
    bool valid_;
};

// A child that adds, when it is destroyed, the length of the list its owner still holds (the
// entries its removal from that list has to search) and whether it still knew its owner.
class TSearchCountingNode : public TMComponent {
public:
    TSearchCountingNode(TMComponent* owner, qint64& searched, int& withOwner)
        : TMComponent(owner), searched_(searched), withOwner_(withOwner) {}
    // This body runs before the base class destructor, so it sees the owner and the owner's list
    // as they are before the base class part of the node is destroyed.
    ~TSearchCountingNode() override {
        if (Owner()) {
            searched_ += Owner()->Count();
            ++withOwner_;
        }
    }

private:
    qint64& searched_;
    int& withOwner_;
};

} // namespace

TEST(MComponent, IdentifiersIncreaseAndAreDistinct) {
    TMComponent a;
    // Destroyed before its owner, as the later of two locals, so it is not left to the owner to
    // delete.
    TMComponent b(&a);
    TMComponent c;
    EXPECT_GT(a.ID(), 0);
    EXPECT_EQ(b.ID(), a.ID() + 1);
    EXPECT_EQ(c.ID(), b.ID() + 1);
}

TEST(MComponent, ChildrenInCreationOrderAndRemovedWhenDestroyed) {
    TMComponent root;
    auto* first = new TMComponent(&root);
    auto* second = new TMComponent(&root);
    auto* third = new TMComponent(&root);
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Items(0), first);
    EXPECT_EQ(root.Items(2), third);
    // A child may be deleted directly. It leaves its owner's list, and the third child moves from
    // index 2 to index 1.
    delete second;
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(1), third);
    EXPECT_FALSE(root.Modified()) << "removing a child marks nothing modified";
}

// A node list of a hostile file may be very long; destroying it must not search the
// remaining list once per node.
TEST(MComponent, DestroyingChildrenSearchesNoListPerChild) {
    constexpr int Children = 20000;
    // Both counters live outside the block below, because the nodes write to them while the root
    // is destroyed at its end.
    qint64 searched = 0;
    int withOwner = 0;
    {
        TMComponent root;
        for (int i = 0; i < Children; ++i)
            new TSearchCountingNode(&root, searched, withOwner);
    }
    // Removing the children one at a time from a list that still holds the rest would add 19999 +
    // 19998 + ... + 0, about 200 million. The limit allows one entry per child on average.
    EXPECT_LE(searched, Children) << "destruction looked each child up in the list left";
    EXPECT_EQ(withOwner, Children) << "a key finds its layout while it goes";
}

TEST(MComponent, ChangeMarksAncestorsAndNotifiesOncePerOutermostUpdate) {
    TMComponent layout;
    int notified = 0;
    layout.SetOnChange([&](TMComponent* sender) {
        // The observer receives the component it was set on, not the key that changed.
        EXPECT_EQ(sender, &layout);
        ++notified;
    });
    auto* layers = new TMComponent(&layout);
    auto* layer = new TMComponent(layers);
    auto* key = new TMComponent(layer);

    layout.BeginUpdate();
    layout.BeginUpdate();
    key->Modify();
    key->Modify();
    EXPECT_TRUE(key->Modified());
    EXPECT_TRUE(layer->Modified());
    EXPECT_TRUE(layers->Modified());
    EXPECT_TRUE(layout.Modified());
    layout.EndUpdate();
    // The first EndUpdate leaves one of the two locks in place, so nothing is sent yet. The second
    // one releases the layout and reports both changes of the key as one.
    EXPECT_EQ(notified, 0);
    layout.EndUpdate();
    EXPECT_EQ(notified, 1);

    key->Modify();
    EXPECT_EQ(notified, 2) << "an unlocked change notifies at once";
}

TEST(MComponent, EndUpdateOfModifiedNodeNotifiesAgainEvenWithoutChange) {
    TMComponent layout;
    int notified = 0;
    layout.SetOnChange([&](TMComponent*) { ++notified; });
    layout.Modify();
    layout.BeginUpdate();
    layout.EndUpdate();
    // One call comes from Modify and one from EndUpdate, which goes by the modified mark and not
    // by whether anything changed during the update. The clean component below has no mark and
    // stays silent.
    EXPECT_EQ(notified, 2);

    TMComponent clean;
    int cleanNotified = 0;
    clean.SetOnChange([&](TMComponent*) { ++cleanNotified; });
    clean.BeginUpdate();
    clean.EndUpdate();
    EXPECT_EQ(cleanNotified, 0);
}

TEST(MComponent, LockedAncestorStopsThePropagation) {
    TMComponent layout;
    int notified = 0;
    layout.SetOnChange([&](TMComponent*) { ++notified; });
    auto* layer = new TMComponent(&layout);
    auto* key = new TMComponent(layer);
    layer->BeginUpdate();
    key->Modify();
    EXPECT_TRUE(layer->Modified());
    // The mark stops at the locked layer. Ending the layer's update passes it on to the layout,
    // which then notifies once.
    EXPECT_FALSE(layout.Modified());
    layer->EndUpdate();
    EXPECT_TRUE(layout.Modified());
    EXPECT_EQ(notified, 1);
}

TEST(MComponent, ClearModifiedReachesEveryDescendant) {
    TMComponent root;
    auto* child = new TMComponent(&root);
    auto* grandChild = new TMComponent(child);
    // Marks all three nodes on its way up, so each of them has something to clear.
    grandChild->Modify();
    root.ClearModified();
    EXPECT_FALSE(root.Modified());
    EXPECT_FALSE(child->Modified());
    EXPECT_FALSE(grandChild->Modified());
}

TEST(MComponent, UpdateLockEndsTheUpdateWhenAnErrorUnwinds) {
    TMComponent layout;
    int notified = 0;
    layout.SetOnChange([&](TMComponent*) { ++notified; });
    try {
        // Leaving the block by the exception destroys the lock, which ends the update. The change
        // made before the throw is therefore still reported, and the update count returns to 0.
        TUpdateLock lock(layout);
        layout.Modify();
        throw EError(QStringLiteral("boom"));
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("boom"));
    }
    EXPECT_EQ(layout.UpdateCount(), 0);
    EXPECT_EQ(notified, 1);
}

TEST(MComponent, PathSkipsEmptyCaptions) {
    TNode layout(nullptr);
    auto* layers = new TNode(&layout);
    auto* layer = new TNode(layers, QStringLiteral("Layer 1"));
    auto* keys = new TNode(layer);
    auto* key = new TNode(keys, QStringLiteral("Button (3, 2)"));
    auto* press = new TNode(key, QStringLiteral("Press scancodes"));
    EXPECT_EQ(press->GetPath(), QStringLiteral("Layer 1. Button (3, 2). Press scancodes"));
    // A node without a caption yields the path of its captioned ancestors, and an empty string if
    // there are none.
    EXPECT_EQ(keys->GetPath(), QStringLiteral("Layer 1"));
    EXPECT_EQ(layers->GetPath(), QString());
    EXPECT_EQ(layout.GetPath(), QString());
}

TEST(MComponent, FindByIDSearchesDepthFirstInChildOrder) {
    TMComponent root;
    auto* a = new TMComponent(&root);
    auto* a1 = new TMComponent(a);
    auto* b = new TMComponent(&root);
    EXPECT_EQ(root.FindByID(root.ID()), &root);
    EXPECT_EQ(root.FindByID(a1->ID()), a1);
    EXPECT_EQ(root.FindByID(b->ID()), b);
    // An identifier that no node has gives a null pointer.
    EXPECT_EQ(root.FindByID(-1), nullptr);
}

TEST(MComponent, CheckVisitsEveryChildAndStopsLookingAtTheLimit) {
    TNode root(nullptr);
    new TNode(&root, {}, false);
    new TNode(&root, {}, true);
    new TNode(&root, {}, false);
    int errors = 0;
    EXPECT_FALSE(root.Check(errors));
    EXPECT_EQ(errors, 2);

    // Starting at the limit, the check visits no child: the count stays as it is and the result is
    // true although two children are invalid. At the limit, true says only that no further error
    // was looked for.
    errors = TMComponent::MaxCheckErrors;
    EXPECT_TRUE(root.Check(errors));
    EXPECT_EQ(errors, TMComponent::MaxCheckErrors);
}

TEST(LogMessage, WritesToTheListenerOrNowhere) {
    // A local sink, so the test leaves the process-wide instance alone.
    TLogMessage sink;
    // Without a listener the message is dropped and the call simply returns.
    sink.Write(QStringLiteral("nobody listens"), 1, 2);

    QString text;
    int layout = 0;
    int element = 0;
    sink.SetOnMessage([&](const QString& t, int l, int e) {
        text = t;
        layout = l;
        element = e;
    });
    sink.Write(QStringLiteral("hello"), 7, 9);
    EXPECT_EQ(text, QStringLiteral("hello"));
    EXPECT_EQ(layout, 7);
    EXPECT_EQ(element, 9);
}
