/*
 * Checks the report on a connected keyboard, both as rows and as the finished text, and the state
 * the keyboard and manager are left in. A full report depends on the mode it finds: a running
 * program gives program details and a layout check, while a loader gives its own shorter account
 * and is not restarted. The report object keeps what the last read found, so its getters are
 * meaningful only after a read. Reading marks the manager as busy for its duration, which is why a
 * running job blocks it.
 */
#include "manager/KeyboardReport.h"

#include "DeviceFixture.h"

class KeyboardReportTest : public DeviceManagerTest {
protected:
    // Takes captions and values in turn, two strings to a row. The number of strings must be even,
    // or the last step would read past the end of the list.
    QList<TKeyboardReport::TRow> Rows(std::initializer_list<const char*> pairs) {
        QList<TKeyboardReport::TRow> rows;
        for (auto it = pairs.begin(); it != pairs.end(); it += 2)
            rows.append({QString::fromLatin1(*it), QString::fromLatin1(*(it + 1))});
        return rows;
    }
};

TEST_F(KeyboardReportTest, FullReportOfAKeyboardRunningItsProgram) {
    TKeyboardReport report(*manager);
    report.ReadFullReport();
    EXPECT_EQ(report.Rows(),
              Rows({"Program version", "3.0", "Loader version", "1.2", "Memory size, bytes",
                    "16384", "Device type", "1", "Layers number", "4", "MSR tracks", "1,2,3",
                    "Keys number", "64", "Keylock positions number", "6"}));
    // A loader 1.2 cannot test its key matrix.
    EXPECT_EQ(report.ShortingsValue(), QString());
    // Nothing has been written to this keyboard yet, so the layout check fails while the device
    // details are still reported.
    EXPECT_TRUE(report.LayoutError());
    EXPECT_EQ(report.StatusText(),
              QStringLiteral("Layout is corrupted or layout version mismatch"));
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_FALSE(manager->Busy());

    const QString rule(50, QLatin1Char('-'));
    // Captions are padded to 27 characters so that the colons line up. The line for shortings is
    // printed even though its value is empty and Rows() does not contain it.
    EXPECT_EQ(report.Text(),
              rule + QStringLiteral("\r\n Device info\r\n") + rule +
                  QStringLiteral("\r\n Program version            : 3.0\r\n"
                                 " Loader version             : 1.2\r\n"
                                 " Memory size, bytes         : 16384\r\n"
                                 " Device type                : 1\r\n"
                                 " Layers number              : 4\r\n"
                                 " MSR tracks                 : 1,2,3\r\n"
                                 " Keys number                : 64\r\n"
                                 " Keylock positions number   : 6\r\n"
                                 " Shortings on the plate     : \r\n"
                                 "\r\n"
                                 " Layout is corrupted or layout version mismatch\r\n") +
                  rule + QStringLiteral("\r\n"));

    manager->WriteLayout(TestLayout());
    // The same report object is read again, so the error from the first read has to be cleared and
    // not merely left unset.
    report.ReadFullReport();
    EXPECT_FALSE(report.LayoutError());
    EXPECT_EQ(report.StatusText(), QStringLiteral("Layout is correct"));
}

TEST_F(KeyboardReportTest, AKeyboardInItsLoaderGivesTheLoaderReportAndStaysThere) {
    TSimState state = Kb64State();
    state.LoaderInfo.MajorVersion = 2;
    state.LoaderInfo.MinorVersion = 6;
    // With the second track missing, the row for the tracks becomes 1,3.
    state.LoaderInfo.Track2 = false;
    // One marked column is enough for the answer yes; unlike loader 1.2, loader 2.6 can run this
    // test.
    state.ShortedColumns = 0x04;
    StartDevices(state);
    manager->Driver().SetMode(amLoader, dmData);

    TKeyboardReport report(*manager);
    report.ReadFullReport();
    EXPECT_EQ(report.Rows(),
              Rows({"Keyboard mode", "Loader", "Loader version", "2.6", "Memory size, bytes",
                    "16384", "Device type", "1", "Layers number", "4", "MSR tracks", "1,3",
                    "Keys number", "64", "Keylock positions number", "6"}));
    EXPECT_EQ(report.ShortingsCaption(), QStringLiteral("Shortings on the plate"));
    EXPECT_EQ(report.ShortingsValue(), QStringLiteral("yes"));
    EXPECT_TRUE(report.Shorted());
    // The loader report leaves the layout status alone.
    EXPECT_TRUE(report.StatusText().isEmpty());
    EXPECT_EQ(simulator->AppMode(), smLoader);
}

TEST_F(KeyboardReportTest, WaitsForNoJobAndAlwaysReleasesTheMark) {
    TKeyboardReport report(*manager);
    // Stands in for a job in progress. The report does not wait for it but fails at once and names
    // the job.
    manager->BeginOperation(QStringLiteral("writing layout from file"));
    EXPECT_EQ(ErrorOf([&] { report.ReadLoaderReport(); }),
              QStringLiteral("Executing writing layout from file"));
    // Without this the next read would again stop at the busy check and never reach the unplugged
    // keyboard.
    manager->EndOperation();

    simulator->Unplug();
    EXPECT_EQ(ErrorOf([&] { report.ReadLoaderReport(); }),
              QStringLiteral("Keyboard not connected"));
    // The read failed after it had marked the manager as busy, so the mark must be taken back on
    // the error path too.
    EXPECT_FALSE(manager->Busy());
}
