// The node server mirrors the program's PS/2 node contract from the keyboard's side; the two
// must stay one contract.
#include "device/PS2NodeContract.h"
#include "tools/SimPS2Contract.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

static_assert(SimPS2MaxRequest == PS2MaxRequest);
static_assert(SimPS2MaxAnswer == PS2MaxAnswer);
static_assert(sizeof(TSimPS2Exchange) == sizeof(TPS2Exchange));
static_assert(offsetof(TSimPS2Exchange, RequestLength) == offsetof(TPS2Exchange, RequestLength));
static_assert(offsetof(TSimPS2Exchange, AnswerLength) == offsetof(TPS2Exchange, AnswerLength));
static_assert(offsetof(TSimPS2Exchange, Request) == offsetof(TPS2Exchange, Request));
static_assert(offsetof(TSimPS2Exchange, Answer) == offsetof(TPS2Exchange, Answer));
static_assert(SimPS2ExchangeCommand == PS2_IOCTL_EXCHANGE);
static_assert(SimPS2VersionCommand == PS2_IOCTL_VERSION);

TEST(PS2NodeContract, ServerAndProgramAgree) {
    // The checks are made by the compiler; this test only keeps them in the test run.
    EXPECT_EQ(SimPS2ExchangeCommand, static_cast<unsigned>(PS2_IOCTL_EXCHANGE));
}

} // namespace
