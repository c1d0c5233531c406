/*
 * Drives the main window through its commands to check how layouts are created, saved, opened,
 * listed as recent files and closed. A test builds the window with CreateMain, queues on the
 * scripted prompt the answers the coming dialogs need, triggers a command and reads back the
 * documents, the files in the temporary folder and the recorded questions. Answers go in before
 * the command that asks, since the command has finished by the time Trigger returns. Closed
 * windows are deleted through a posted event, so tests that close call DeleteClosed before they
 * look at the document list.
 */
#include "MainFixture.h"
#include "model/KeyPicture.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Question = TScriptedPrompt::TQuestionType;

TEST_F(MainWindowTest, NewLayoutIsUnsavedNumberedAndSizedFromItsModel) {
    CreateMain();
    EXPECT_FALSE(Action(TCommand::Save)->isEnabled());
    EXPECT_FALSE(Action(TCommand::Close)->isEnabled());

    // The fixture closes the New dialog with Enter, so the layout gets the model it offers:
    // keyboard 1, the default of CreateMain, with 64 keys.
    Trigger(TCommand::New);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("Layout 1"));
    // An untouched new layout has nothing to save: "Save as" is there, closing asks nothing.
    EXPECT_FALSE(Action(TCommand::Save)->isEnabled());
    EXPECT_TRUE(Action(TCommand::SaveAs)->isEnabled());
    EXPECT_TRUE(Action(TCommand::Close)->isEnabled());
    EXPECT_EQ(Doc()->ModelText(), QStringLiteral("KB-64 with reader, 64 keys"));
    EXPECT_EQ(Doc()->ModifiedText(), QString());
    // 8 x 8 keys and the headers: 9 columns of 55 pixels, lines 1 pixel.
    EXPECT_EQ(Doc()->width(), 12 + 495 + 25);

    Trigger(TCommand::New);
    Trigger(TCommand::New);
    EXPECT_EQ(main->Documents().size(), 3);
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("Layout 3"));

    // The program's own icon, on the document windows too.
    const QIcon icon = main->windowIcon();
    // A null icon has the cache key 0, so two missing icons would compare equal below; this check
    // rules that out.
    EXPECT_FALSE(icon.pixmap(16).isNull());
    EXPECT_EQ(Doc()->parentWidget()->windowIcon().cacheKey(), icon.cacheKey());

    Trigger(TCommand::Close);
    DeleteClosed();
    EXPECT_EQ(main->Documents().size(), 2);
    EXPECT_TRUE(prompt.Questions().isEmpty());
}

TEST_F(MainWindowTest, SavingANewLayoutAsksForTheFileAndFormat) {
    CreateMain();
    Trigger(TCommand::New);
    // A new layout leaves Save disabled and Trigger fails on a disabled action, so the layout is
    // marked modified first.
    Layout().Modify();
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("first")), 1});
    Trigger(TCommand::Save);

    ASSERT_EQ(prompt.Questions().size(), 1);
    const auto& question = prompt.Questions().first();
    EXPECT_EQ(question.Type, Question::SaveFile);
    EXPECT_EQ(question.Filters.size(), 3);
    EXPECT_EQ(question.Filters.first(), QStringLiteral("Tastix layout (*.xml)"));
    EXPECT_EQ(QFileInfo(question.FileName).fileName(), QStringLiteral("Layout 1"));

    const QString saved = FilePath(QStringLiteral("first.xml"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("first.xml"));
    EXPECT_EQ(Layout().FileName(), saved);
    EXPECT_FALSE(Action(TCommand::Save)->isEnabled());
    ASSERT_EQ(main->RecentFiles().Entries().size(), 1);
    EXPECT_EQ(main->RecentFiles().Entries().first().FileName, saved);

    // Saving again writes the same file without asking.
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A -A"));
    EXPECT_TRUE(Action(TCommand::Save)->isEnabled());
    Trigger(TCommand::Save);
    EXPECT_EQ(prompt.Questions().size(), 1);
    EXPECT_FALSE(Action(TCommand::Save)->isEnabled());
}

// Every save format, and opening the file again through the open dialog with the same
// format: the key codes come back and "Save" keeps writing that format.
TEST_F(MainWindowTest, OpenAndSaveInEveryFormat) {
    CreateMain();
    // Filters count from 1 as in the file dialog, while FormatIndex counts from 0: layout30.bin
    // goes with filter 3 and format index 2.
    const struct {
        int filter;
        const char* name;
    } formats[] = {{1, "layout.xml"}, {2, "layout28.bin"}, {3, "layout30.bin"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        Trigger(TCommand::New);
        Key(Layout(), 0, 2, 3)->SetKeyType(ktMacros);
        Key(Layout(), 0, 2, 3)->PressCodes()->SetText(QStringLiteral("+A -A"));
        const QString fileName = FilePath(QString::fromLatin1(format.name));
        prompt.AnswerSaveFile(TFileChoice{fileName, format.filter});
        Trigger(TCommand::SaveAs);
        ASSERT_TRUE(QFile::exists(fileName));

        prompt.AnswerOpenFile(TFileChoice{fileName, format.filter});
        Trigger(TCommand::Open);
        EXPECT_EQ(Doc()->windowTitle(), QString::fromLatin1(format.name));
        EXPECT_EQ(Key(Layout(), 0, 2, 3)->PressCodes()->GetText(), QStringLiteral("+A -A"));
        EXPECT_EQ(Doc()->FormatIndex(), format.filter - 1);
        EXPECT_EQ(prompt.Questions().last().Filters.size(), 3);

        // The file is removed so that its presence after Save proves a new write and not the one
        // made by SaveAs.
        QFile::remove(fileName);
        Layout().Modify();
        Trigger(TCommand::Save);
        EXPECT_TRUE(QFile::exists(fileName));
        prompt.AnswerOpenFile(TFileChoice{fileName, format.filter});
        Trigger(TCommand::Open);
        EXPECT_EQ(Key(Layout(), 0, 2, 3)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    }
}

TEST_F(MainWindowTest, AFileThatCannotBeOpenedLeavesNoWindowAndStaysOutOfTheRecentFiles) {
    CreateMain();
    const QString broken = FilePath(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside a start tag, so the file exists and begins as XML but cannot be
    // parsed to its end.
    file.write("<?xml version=\"1.0\"?><Layout><Layer");
    file.close();
    for (const QString& fileName : {FilePath(QStringLiteral("missing.xml")), broken}) {
        SCOPED_TRACE(fileName.toStdString());
        prompt.AnswerOpenFile(TFileChoice{fileName, 1});
        const qsizetype asked = prompt.Questions().size();
        Trigger(TCommand::Open);
        EXPECT_TRUE(main->Documents().isEmpty());
        ASSERT_EQ(prompt.Questions().size(), asked + 2);
        EXPECT_EQ(prompt.Questions().last().Type, Question::Error);
        EXPECT_TRUE(main->RecentFiles().Entries().isEmpty());
    }
}

// The file dialog's filter does not decide between XML and binary: the file's content does.
// A binary image opened with the XML filter is the newest program's; Save keeps its format.
TEST_F(MainWindowTest, WhatAFileHoldsDecidesBetweenXmlAndBinaryWhateverTheFilter) {
    CreateMain();
    // Each case pairs the content with the wrong filter, and the last one gives XML content a .bin
    // name as well, so neither filter nor extension may decide.
    const struct {
        int savedWith;
        int openedWith;
        const char* name;
    } files[] = {{3, 1, "layout30.bin"}, {1, 3, "layout.xml"}, {1, 2, "xml-named.bin"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        Trigger(TCommand::New);
        Key(Layout(), 0, 2, 3)->SetKeyType(ktMacros);
        Key(Layout(), 0, 2, 3)->PressCodes()->SetText(QStringLiteral("+C -C"));
        const QString fileName = FilePath(QString::fromLatin1(file.name));
        prompt.AnswerSaveFile(TFileChoice{fileName, file.savedWith});
        Trigger(TCommand::SaveAs);

        prompt.AnswerOpenFile(TFileChoice{fileName, file.openedWith});
        // Taken after SaveAs, because New has already added a window; opening the file must add
        // just one more, even though the saved layout is still open.
        const qsizetype windows = main->Documents().size();
        Trigger(TCommand::Open);
        ASSERT_EQ(main->Documents().size(), windows + 1);
        EXPECT_EQ(Key(Layout(), 0, 2, 3)->PressCodes()->GetText(), QStringLiteral("+C -C"));
        // The format follows the content: the image saved with filter 3 and opened with filter 1
        // gives index 2, not 0. The recent files keep the same index.
        EXPECT_EQ(Doc()->FormatIndex(), file.savedWith - 1);
        EXPECT_EQ(main->RecentFiles().Entries().first().FileName, fileName);
        EXPECT_EQ(main->RecentFiles().Entries().first().FormatIndex, file.savedWith - 1);
    }
}

// Files named on the command line: each opens in its own window in the format its extension
// tells (a binary image as the newest program's); one that fails does not stop the others.
TEST_F(MainWindowTest, FilesFromTheCommandLineOpenByTheirExtension) {
    CreateMain();
    const struct {
        int filter;
        const char* name;
    } saved[] = {{1, "layout.xml"}, {3, "layout30.BIN"}};
    for (const auto& file : saved) {
        Trigger(TCommand::New);
        Key(Layout(), 0, 2, 3)->SetKeyType(ktMacros);
        Key(Layout(), 0, 2, 3)->PressCodes()->SetText(QStringLiteral("+B -B"));
        prompt.AnswerSaveFile(TFileChoice{FilePath(QString::fromLatin1(file.name)), file.filter});
        Trigger(TCommand::SaveAs);
    }
    // The layouts used for saving stay open, so the windows opened from the list start at this
    // index: with two of them, at 2 and 3.
    const qsizetype windows = main->Documents().size();
    const qsizetype asked = prompt.Questions().size();

    // The missing file stands between two good ones, so the last opens only if the failure in the
    // middle does not end the run.
    main->OpenFiles({FilePath(QStringLiteral("layout.xml")),
                     FilePath(QStringLiteral("missing.xml")),
                     FilePath(QStringLiteral("layout30.BIN"))});

    ASSERT_EQ(main->Documents().size(), windows + 2);
    EXPECT_GT(prompt.Questions().size(), asked);
    EXPECT_EQ(prompt.Questions().last().Type, Question::Error);
    const QList<TfmDoc*> docs = main->Documents();
    EXPECT_EQ(docs.at(windows)->FormatIndex(), 0);
    EXPECT_EQ(docs.at(windows + 1)->FormatIndex(), 2);
    for (TfmDoc* doc : docs.mid(windows))
        EXPECT_EQ(Key(doc->Layout(), 0, 2, 3)->PressCodes()->GetText(), QStringLiteral("+B -B"));
}

TEST_F(MainWindowTest, RecentFilesKeepFourFullPathsNewestFirst) {
    CreateMain();
    EXPECT_FALSE(main->RecentFileActions().first()->isVisible());
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        Trigger(TCommand::New);
        files << FilePath(QStringLiteral("file%1.xml").arg(i));
        prompt.AnswerSaveFile(TFileChoice{files.last(), 1});
        Trigger(TCommand::SaveAs);
    }
    const auto& entries = main->RecentFiles().Entries();
    ASSERT_EQ(entries.size(), 4);
    // Five files were saved for four places: file5 is at the top, file2 at the bottom and file1
    // has dropped out.
    EXPECT_EQ(entries.at(0).FileName, files.at(4));
    EXPECT_EQ(entries.at(3).FileName, files.at(1));
    EXPECT_TRUE(main->RecentFileActions().at(3)->text().endsWith(files.at(1)));

    // Choosing an entry opens it and moves it to the top.
    main->RecentFileActions().at(2)->trigger();
    // The order was file5, file4, file3, file2, so index 2 is file3. It moves up instead of being
    // added again, which keeps the size at 4.
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("file3.xml"));
    EXPECT_EQ(main->RecentFiles().Entries().first().FileName, files.at(2));
    EXPECT_EQ(main->RecentFiles().Entries().size(), 4);
}

TEST_F(MainWindowTest, CloseQueryAnswers) {
    // saveAsAsked tells whether a file answer must be queued, saveAsChosen whether it names a
    // file. The layout has never been saved, so Yes leads to the save-as dialog, and cancelling
    // that cancels the closing too.
    const struct {
        const char* what;
        QMessageBox::StandardButton answer;
        bool saveAsAsked;
        bool saveAsChosen;
        bool closes;
    } cases[] = {
        {"Cancel keeps it open", QMessageBox::Cancel, false, false, false},
        {"No closes without saving", QMessageBox::No, false, false, true},
        {"Yes with a cancelled save-as keeps it open", QMessageBox::Yes, true, false, false},
        {"Yes with a saved file closes", QMessageBox::Yes, true, true, true},
    };
    // One main window serves all cases. Each must end with no document open, because the numbering
    // then starts again and the question text below expects Layout 1 in every case.
    CreateMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trigger(TCommand::New);
        // Kept for the search in the document list further down. Once the window has been deleted
        // only the address is compared, the pointer is not followed.
        TfmDoc* doc = Doc();
        Layout().Modify();
        const QString fileName = FilePath(QStringLiteral("closed.xml"));
        QFile::remove(fileName);
        prompt.AnswerButton(c.answer);
        if (c.saveAsAsked)
            prompt.AnswerSaveFile(c.saveAsChosen ? std::optional(TFileChoice{fileName, 1})
                                                 : std::nullopt);
        const qsizetype asked = prompt.Questions().size();
        Trigger(TCommand::Close);
        DeleteClosed();

        ASSERT_GT(prompt.Questions().size(), asked);
        // Asked for by index and not with last(), since a save-as dialog may have been recorded
        // after the question about saving.
        const auto& question = prompt.Questions().at(asked);
        EXPECT_EQ(question.Title, QStringLiteral("Attention"));
        EXPECT_EQ(question.Text, QStringLiteral("Layout [Layout 1] was modified. Save?"));
        EXPECT_EQ(question.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(main->Documents().contains(doc), !c.closes);
        EXPECT_EQ(QFile::exists(fileName), c.saveAsChosen);
        if (!c.closes) {
            // A window kept open by its case is closed here; with the modified mark cleared that
            // takes no answer from the prompt.
            Layout().ClearModified();
            Trigger(TCommand::Close);
            DeleteClosed();
        }
        EXPECT_TRUE(main->Documents().isEmpty());
    }
}

TEST_F(MainWindowTest, CloseAllClosesEveryWindowItsQueryLets) {
    CreateMain();
    Trigger(TCommand::New);
    // Three windows: the first and third modified, the second untouched, so the two queued answers
    // go to the first and the third in that order.
    TfmDoc* kept = Doc();
    Layout().Modify();
    Trigger(TCommand::New);
    Trigger(TCommand::New);
    Layout().Modify();
    // The first window asked stays open; the unmodified one closes without a question and
    // the last one after its answer.
    prompt.AnswerButton(QMessageBox::Cancel);
    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::CloseAll);
    DeleteClosed();
    EXPECT_EQ(main->Documents(), QList<TfmDoc*>{kept});
    EXPECT_EQ(Doc(), kept);
}

} // namespace

TEST_F(MainWindowTest, ClosingTheProgramAsksAboutEveryModifiedDocumentBeforeClosingAny) {
    CreateMain();
    Trigger(TCommand::New);
    Layout().Modify();
    Trigger(TCommand::New);
    Trigger(TCommand::New);
    Layout().Modify();
    const QList<TfmDoc*> docs = main->Documents();

    // No for the first, Cancel for the last: nothing closes, nothing is lost.
    prompt.AnswerButton(QMessageBox::No);
    prompt.AnswerButton(QMessageBox::Cancel);
    EXPECT_FALSE(main->close());
    DeleteClosed();
    EXPECT_EQ(prompt.Texts(),
              (QStringList{QStringLiteral("Layout [Layout 1] was modified. Save?"),
                           QStringLiteral("Layout [Layout 3] was modified. Save?")}));
    EXPECT_EQ(main->Documents(), docs);
    // The No given before the Cancel has no lasting effect: the first layout is still modified, so
    // the next attempt asks about it again.
    EXPECT_TRUE(docs.first()->Layout().Modified());

    // Each question once, then every window goes.
    prompt.AnswerButton(QMessageBox::No);
    prompt.AnswerButton(QMessageBox::No);
    EXPECT_TRUE(main->close());
    DeleteClosed();
    // Two questions from the refused attempt and two from this one; the untouched Layout 2 is
    // never asked about.
    EXPECT_EQ(prompt.Texts().size(), 4);
    EXPECT_TRUE(main->Documents().isEmpty());
}

TEST_F(MainWindowTest, ABinaryImageSaysWhatItDropsBeforeSaving) {
    CreateMain();
    Trigger(TCommand::New);
    // The note is the key's own text, while a caption belongs to its picture. The captions are on
    // two layers, and the question counts them together: two keys with a caption, one with a note.
    Key(Layout(), 0, 1, 1)->SetText(QStringLiteral("note"));
    Key(Layout(), 1, 1, 1)->Picture()->SetText(QStringLiteral("same key, other layer"));
    Key(Layout(), 0, 2, 1)->Picture()->SetText(QStringLiteral("Total"));
    const QString image = FilePath(QStringLiteral("image.bin"));
    Layout().Layers()->Items(1)->IButton()->SetSendCode(false);
    Layout().Layers()->Items(1)->IButton()->Prefix()->SetText(QStringLiteral("+A -A"));
    const QString question =
        QStringLiteral("The 3.0 image does not keep everything this layout holds:\n"
                       "\u2022 2 keys lose their picture or caption\n"
                       "\u2022 1 key loses its note\n"
                       "\u2022 1 iButton reader in search mode loses its prefix, suffix and sound\n"
                       "Save anyway?");

    // The answers follow the order of asking: the file first, then the warning about losses. No
    // must leave the file unwritten.
    prompt.AnswerSaveFile(TFileChoice{image, 3});
    prompt.AnswerButtonOnce(QMessageBox::No, false);
    Trigger(TCommand::SaveAs);
    EXPECT_EQ(prompt.Texts().last(), question);
    EXPECT_FALSE(QFile::exists(image));

    prompt.AnswerSaveFile(TFileChoice{image, 3});
    // The second argument plays the tick that stops the question; after Yes with it, AskBinarySave
    // is off.
    prompt.AnswerButtonOnce(QMessageBox::Yes, true);
    Trigger(TCommand::SaveAs);
    EXPECT_TRUE(QFile::exists(image));
    EXPECT_FALSE(settings->AskBinarySave());

    // Not asked again, and never for the XML file, which keeps everything.
    const qsizetype asked = prompt.Questions().size();
    Layout().Modify();
    Trigger(TCommand::Save);
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("layout.xml")), 1});
    Trigger(TCommand::SaveAs);
    EXPECT_EQ(prompt.Questions().size(), asked + 1); // the file dialog only
}
