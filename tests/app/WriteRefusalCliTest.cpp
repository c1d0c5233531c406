// write-layout refuses the same writes in every form: one keyboard, several --device, --all
// (the keyboard joins the list through the "DevicePaths" setting) and --json.
#include "CliFixture.h"
#include "model/KeyLock.h"
#include "model/Layers.h"
#include "sim/SimState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Each refusal case is run through all four forms.
enum class TForm { One, Several, All, Json };

const char* FormName(TForm form) {
    switch (form) {
    case TForm::One:
        return "one keyboard";
    case TForm::Several:
        return "several";
    case TForm::All:
        return "--all";
    case TForm::Json:
        return "--json";
    }
    // Reached only for a value outside the enumeration. The switch has no default, which lets a
    // compiler warn about a form that was added without a name.
    return "";
}

// Every form writes to the refused keyboard; the accepting one takes part only in TForm::Several.
class WriteRefusalCliTest : public CliTest {
protected:
    QString Refused() const { return Path(QStringLiteral("refused.json")); }
    QString Accepting() const { return Path(QStringLiteral("accepting.json")); }

    QString Layout(const QString& name, int model) const {
        const QString fileName = Path(name);
        EXPECT_EQ(Cli({QStringLiteral("test-layout"), fileName, QStringLiteral("--model"),
                       QString::number(model)})
                      .code,
                  0);
        return fileName;
    }

    // A KB-64 test layout that also sends codes from key lock position 6.
    QString LayoutWithSixPositions() {
        // One file name serves twice: Layout() creates the file, Read() loads it, and the changed
        // layout is saved over it. Items(5) is position 6, as the positions count from 0 here.
        TKBLayout& layout = Read(Layout(QStringLiteral("positions.xml"), 1), 0);
        layout.Layers()->Items(0)->KeyLock()->Items(5)->Codes()->SetText(QStringLiteral("+A -A"));
        const QString fileName = Path(QStringLiteral("positions.xml"));
        Manager().SaveLayout(layout, 0, fileName);
        return fileName;
    }

    // A new KB-64 changed as a case says.
    static TSimState Keyboard(const std::function<void(TSimState&)>& change) {
        // Starts from the default each time, so a change made for one case does not carry over
        // into another.
        TSimState state = TSimState::Default();
        change(state);
        return state;
    }

    // The arguments common to all forms come first, and each form then adds only how the keyboard
    // is chosen or the result is printed.
    TResult Write(TForm form, const QString& layout, bool force) const {
        QStringList args{QStringLiteral("write-layout"), layout, QStringLiteral("--quiet")};
        if (force)
            args << QStringLiteral("--force");
        const QString refused = QStringLiteral("sim:") + Refused();
        switch (form) {
        case TForm::One:
            args << QStringLiteral("--device") << refused;
            break;
        case TForm::Several:
            args << QStringLiteral("--device") << refused << QStringLiteral("--device")
                 << QStringLiteral("sim:") + Accepting();
            break;
        // The braces do two things. They let the switch jump to the next case past the file
        // variable, and they close the file, so that its text is on disk before the tool starts.
        case TForm::All: {
            QFile ini(Path(QStringLiteral("tastix.ini")));
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[SETTINGS]\nDevicePaths=" + refused.toUtf8() + '\n');
            args << QStringLiteral("--all");
            break;
        }
        case TForm::Json:
            args << QStringLiteral("--device") << refused << QStringLiteral("--json");
            break;
        }
        return Cli(args);
    }
};

} // namespace

TEST_F(WriteRefusalCliTest, EveryFormRefusesWhatTheManagerRefusesUnlessForced) {
    // The layouts are made while this table is filled, before the first keyboard is saved. Each
    // case is built to meet the one refusal whose text it gives.
    const struct {
        const char* name;
        std::function<void(TSimState&)> keyboard;
        QString layout;
        // Looked for as a part of the output, so a prefix or further lines around it do not
        // matter.
        QString refusal;
        // A keyboard that takes the layout, written beside the refused one; none takes a
        // layout with errors.
        std::function<void(TSimState&)> accepting;
    } cases[] = {
        {"layout errors", [](TSimState&) {}, WriteSampleLayout(),
         QStringLiteral("Layout has invalid scancode sequence."), nullptr},
        {"old program",
         [](TSimState& s) {
             s.ProgramInfo.MajorVersion = 2;
             s.ProgramInfo.MinorVersion = 7;
         },
         Layout(QStringLiteral("kb64.xml"), 1),
         QStringLiteral("Keyboard firmware need to be updated. The keyboard runs program 2.7; "
                        "layouts need 2.8 or newer."),
         [](TSimState&) {
         }},
        {"other model", [](TSimState&) {}, Layout(QStringLiteral("kb40.xml"), 2),
         QStringLiteral("The layout is for KB-40 (type 2, 40 keys); the keyboard reports type 1 "
                        "with 64 keys."),
         [](TSimState& s) {
             // Both the program and the loader report a type, so both are changed; the key count
             // is set to 40 in the loader's report alone.
             s.ProgramInfo.Model = s.LoaderInfo.Model = 2;
             s.LoaderInfo.KeyCount = 40;
         }},
        // A type no definition describes, and only the loader tells the key count.
        {"fewer keys", [](TSimState& s) { s.ProgramInfo.Model = s.LoaderInfo.Model = 9; },
         Layout(QStringLiteral("kb128.xml"), 5),
         QStringLiteral("The layout is for KB-128 (type 5, 128 keys); the keyboard reports type 9 "
                        "with 64 keys: keys beyond 64 are not written."),
         [](TSimState& s) {
             s.ProgramInfo.Model = s.LoaderInfo.Model = 5;
             s.LoaderInfo.KeyCount = 128;
         }},
        {"key lock positions",
         [](TSimState& s) { s.ProgramInfo.PosCount = s.LoaderInfo.PosCount = 4; },
         LayoutWithSixPositions(),
         QStringLiteral("The layout uses 6 key lock positions; the keyboard reports 4: the others "
                        "are not written."),
         [](TSimState&) {
         }},
    };
    for (const auto& c : cases) {
        for (const TForm form : {TForm::One, TForm::Several, TForm::All, TForm::Json}) {
            SCOPED_TRACE(std::string(c.name) + ", " + FormName(form));
            // The keyboards are saved anew for each form, because the forced write at the end of
            // the form before has changed their memory.
            const TSimState state = Keyboard(c.keyboard);
            TSimStateFile::Save(state, Refused());
            // A case without an accepting keyboard gets an unchanged default one, so the file
            // exists for TForm::Several either way.
            const TSimState accepting = Keyboard(c.accepting ? c.accepting : [](TSimState&) {});
            TSimStateFile::Save(accepting, Accepting());
            // Drops the settings left by TForm::All. Otherwise the JSON run after it would still
            // find the keyboard through DevicePaths.
            QFile::remove(Path(QStringLiteral("tastix.ini")));

            TResult r = Write(form, c.layout, false);
            // With several keyboards one refusal is enough for exit code 2, even where the other
            // keyboard was written.
            EXPECT_EQ(r.code, 2) << r.out.toStdString() << r.err.toStdString();
            EXPECT_EQ(TSimStateFile::Load(Refused()).LayoutMemory, state.LayoutMemory);
            if (form == TForm::Json) {
                const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
                // ASSERT because the lines below use the first row; a wrong count ends the whole
                // test, not just this form.
                ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
                EXPECT_FALSE(rows[0].toObject()[QStringLiteral("succeeded")].toBool());
                EXPECT_TRUE(
                    rows[0].toObject()[QStringLiteral("result")].toString().contains(c.refusal))
                    << r.out.toStdString();
            } else {
                // The forms may report the refusal on either stream, so both are searched
                // together.
                EXPECT_TRUE((r.out + r.err).contains(c.refusal))
                    << r.out.toStdString() << r.err.toStdString();
                EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("--force writes the layout")))
                    << r.out.toStdString() << r.err.toStdString();
            }
            // Layout errors are refused by any keyboard, so that case has no second keyboard to
            // check.
            if (form == TForm::Several && c.accepting) {
                // The other keyboard is written all the same.
                EXPECT_NE(TSimStateFile::Load(Accepting()).LayoutMemory, accepting.LayoutMemory);
            }

            // The refused keyboard still has its first state here, so the change checked below can
            // only come from the forced write.
            r = Write(form, c.layout, true);
            EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
            EXPECT_NE(TSimStateFile::Load(Refused()).LayoutMemory, state.LayoutMemory);
        }
    }
}
