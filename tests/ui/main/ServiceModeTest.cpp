#include "app/gui/ServiceMode.h"

#include "support/LogFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ServiceMode::TRequest;

TEST(ServiceMode, SwitchesNeedTheirLeadingCharacterAndIgnoreCase) {
    const struct {
        QStringList arguments;
        std::optional<TRequest> request;
    } cases[] = {
        {{}, std::nullopt},
        {{QStringLiteral("/install"), QStringLiteral("0")}, TRequest::Install},
        {{QStringLiteral("-INSTALL")}, TRequest::Install},
        {{QStringLiteral("\\Uninstall")}, TRequest::Uninstall},
        {{QStringLiteral("install")}, std::nullopt},
        {{QStringLiteral("--install")}, std::nullopt},
        {{QStringLiteral("-uninstall"), QStringLiteral("-install")}, TRequest::Install},
        {{QStringLiteral("--simulator")}, std::nullopt},
    };
    for (const auto& c : cases) {
        const QStringList arguments = QStringList{QStringLiteral("tastix")} + c.arguments;
        EXPECT_EQ(ServiceMode::Requested(arguments), c.request)
            << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ServiceMode, WithoutTheInstallerTheRequestFailsAndSaysWhy) {
    QTemporaryDir dir;
    TLogFile log(dir.filePath(QStringLiteral("Logs")));
    QStringList errors;
    log.SetOnLog([&errors](const QString& text) { errors << text; });
    EXPECT_NE(ServiceMode::Run(TRequest::Install, dir.path(), log), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("[ERROR] CheckServiceMode: ")));
    EXPECT_TRUE(errors.first().contains(QStringLiteral("not present")));
}

} // namespace
