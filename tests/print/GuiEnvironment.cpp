#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Text needs the fonts of a QGuiApplication; the offscreen platform needs no display.
class TGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[19] = "tastix_print_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);

} // namespace
