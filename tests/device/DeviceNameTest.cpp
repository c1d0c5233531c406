// How keyboards are named on the command line and in the settings.
#include "device/DeviceName.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TDeviceName Name(TDeviceName::TKind kind, const QString& path, int number = 0) {
    TDeviceName name;
    name.Kind = kind;
    name.Path = path;
    name.Number = number;
    return name;
}

TEST(DeviceName, EveryForm) {
    // Relative device paths are expected to come back absolute, so the expected values depend on
    // where the tests are started: "hidraw0" becomes the current directory plus "/hidraw0". The
    // file after "sim:" is the exception and stays as typed.
    const QString cwd = QDir::currentPath();
    const struct {
        const char* text;
        std::optional<TDeviceName> name;
    } cases[] = {
        {"2", Name(TDeviceName::dkListNumber, {}, 2)},
        {" 12 ", Name(TDeviceName::dkListNumber, {}, 12)},
        {"/dev/hidraw3", Name(TDeviceName::dkHidPath, QStringLiteral("/dev/hidraw3"))},
        {"/tmp//sim/../sim/hidraw0",
         Name(TDeviceName::dkHidPath, QStringLiteral("/tmp/sim/hidraw0"))},
        {"hidraw0", Name(TDeviceName::dkHidPath, cwd + QStringLiteral("/hidraw0"))},
        {"ps2", Name(TDeviceName::dkPS2, {})},
        {"PS2", Name(TDeviceName::dkPS2, {})},
        {"ps2:/tmp/sim/mvkbddrv", Name(TDeviceName::dkPS2, QStringLiteral("/tmp/sim/mvkbddrv"))},
        {"sim", Name(TDeviceName::dkSim, {})},
        {"sim:state.json", Name(TDeviceName::dkSim, QStringLiteral("state.json"))},
        // A word followed by nothing or by other text is a file name.
        {"ps2:", Name(TDeviceName::dkHidPath, cwd + QStringLiteral("/ps2:"))},
        {"simple", Name(TDeviceName::dkHidPath, cwd + QStringLiteral("/simple"))},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) {
        // All cases share one expectation line, so the trace tells which text failed.
        SCOPED_TRACE(c.text);
        // Compares optionals: the blank texts pass only if Parse returns no name at all, not a
        // name with empty fields.
        EXPECT_EQ(TDeviceName::Parse(QString::fromLatin1(c.text)), c.name);
    }
}

} // namespace
