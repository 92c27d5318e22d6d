// The document editor against the demo project, its token server and object
// store: what a save uploads and records, the new document's first content,
// the text and paragraph commands, replace, and pictures that survive a save.
#include "DocumentDialogFixture.h"

#include "controls/FindDialog.h"
#include "dialogs/FormRichEdit.h"
#include "dialogs/ReplaceDialog.h"
#include "platform/HttpTransport.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

using testservice::CloudListener;
using testservice::CloudReply;

namespace {

// Adds two helpers to the cloud fixture, one for each end of a save. editOn puts a known document
// in place as the shown file and opens the editor on it. storedText goes from the last form
// recorded to the object it names and loads that object, so a test compares what was really
// uploaded, not what the editor still holds.
class RichEditTest : public DocumentCloudTest {
protected:
    // Opens the editor on requirement 601 with `html` as the shown document.
    TFormRichEdit* editOn(TFormMain& w, const QString& html)
    {
        w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
        QTextDocument doc;
        doc.setHtml(html);
        // The editor loads the file this member names, so the file has to be written before the
        // launch.
        w.gCurrentRequirementFileName = dir.path() + QStringLiteral("/shown");
        EXPECT_TRUE(RichDoc::save(doc, w.gCurrentRequirementFileName));
        // The hook is queued before the launch because the launch brings up the dialog. A held
        // editor stays open, and the caller has to end it, by its 确定 or by deleting it.
        modal.then(hold());
        launch("TFormRichEdit", { { "signType", "Requirement" }, { "sEditSign", "edit" } });
        return held<TFormRichEdit>();
    }

    // The document stored under the content last recorded for `op`.
    QString storedText(const char* op, const char* idKey, const QString& id)
    {
        const auto form = lastForm(op);
        EXPECT_EQ(
            form.count(QString::fromLatin1(idKey)) ? form.at(QString::fromLatin1(idKey)) : QString(), id);
        // The form carries a key into the object store, not the text itself, so a second lookup is
        // needed to reach the document.
        const auto bytes = cloud.object(
            form.count(QStringLiteral("content")) ? form.at(QStringLiteral("content")) : QString());
        // A marker of its own keeps a missing object apart from a stored empty document, whose
        // text is the empty string the cancel cases expect.
        if (!bytes)
            return QStringLiteral("<no object>");
        QTextDocument doc;
        EXPECT_EQ(RichDoc::loadBytes(*bytes, doc), RichDoc::LoadResult::Loaded);
        return doc.toPlainText();
    }
};

TEST_F(RichEditTest, NewDocumentAlwaysGetsAFirstContent)
{
    struct Case {
        bool notes;
        bool ok; // "确定" after typing, else "取消"
        const char* typed;
        const char* stored;
    };
    // A cancelled editor still stores a document, an empty one: the text typed before 取消 must not
    // reach the store.
    const Case cases[] = {
        { false, false, "丢弃的文字", "" },
        { false, true, "第一版内容", "第一版内容" },
        { true, false, "丢弃的文字", "" },
        { true, true, "笔记内容", "笔记内容" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notes ? "notes " : "requirement ") + (c.ok ? "ok" : "cancel"));
        TFormMain& w = open();
        TProjectTree* tree = c.notes ? w.TreeViewNotes : w.TreeViewRequirement;
        tree->setSelected(node(tree, c.notes ? 71 : 61));
        // Two dialogs follow each other in one launch, and the hooks are used in the order queued:
        // first the one asking for the name, then the editor. The counter gives each case its own
        // name, 新文档1 to 新文档4.
        modal.then(fillAndOk({ { "EditName", QStringLiteral("新文档%1").arg(++n) } }));
        modal.then([&](QDialog& d) {
            // Casting to a reference throws if another dialog arrives here, so the hook cannot go
            // on with the wrong one.
            auto& editor = dynamic_cast<TFormRichEdit&>(d);
            editor.RichViewEdit->setPlainText(QString::fromUtf8(c.typed));
            (c.ok ? editor.ButtonOk : editor.ButtonCancel)->click();
            return editor.result();
        });
        launch(c.notes ? "TFormNewNotes" : "TFormNewRequirement", { { "sEditSign", "new" } });
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());
        // The window's new id ties the checks together: the selected tree node and the form that
        // recorded the content must both carry it.
        const int id = c.notes ? w.newNotesId : w.newRequirementId;
        EXPECT_EQ(TProjectTree::nodeData(tree->Selected()), id);
        EXPECT_EQ(storedText(c.notes ? "NotesUpdateContent" : "RequirementUpdateContent",
                      c.notes ? "notesid" : "requirementid", QString::number(id)),
            QString::fromUtf8(c.stored));
        QTextBrowser* viewer = c.notes ? w.RichViewEditNotes : w.RichViewEditRequirement;
        EXPECT_EQ(viewer->toPlainText(), QString::fromUtf8(c.stored));
        // The service shows the saved version as the item's content and history.
        if (!c.notes) {
            w.loadGridRequirement();
            EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), QString::fromUtf8(c.stored));
        }
        // The next case calls open() again and starts from a window of its own.
        window.reset();
    }
}

TEST_F(RichEditTest, FailedSavesKeepTheEditorOpenWithTheDocument)
{
    struct Case {
        const char* what;
        const char* message;
    };
    const Case cases[] = { { "upload", "保存失败！" }, { "212", "对象不存在！" }, { "999", "保存失败！" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormMain& w = open();
        TFormRichEdit* editor = editOn(w, QStringLiteral("<p>原文</p>"));
        ASSERT_NE(editor, nullptr);
        // Requests are compared as a difference, so those logged by an earlier case do not count.
        const int before = int(sentTo("RequirementUpdateContent").size());
        failRequirementSave(c.what);
        editor->RichViewEdit->setPlainText(QStringLiteral("改过的"));
        dialogs.clear();
        editor->ButtonOk->click();
        // Scripts still waiting are dropped before the checks, so they cannot answer a request of
        // the next case.
        service.clearScripts();
        ASSERT_FALSE(closed());
        EXPECT_EQ(dialogs.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(editor->RichViewEdit->toPlainText(), "改过的");
        // "upload" is told by its first letter: that save stops before the content is recorded, so
        // the count stays. With a service code the recording request does go out and is refused,
        // which adds exactly one.
        EXPECT_EQ(int(sentTo("RequirementUpdateContent").size()), before + (c.what[0] == 'u' ? 0 : 1));
        // The failed save left the editor open, so it is deleted here, before the window it was
        // opened from.
        delete editor;
        window.reset();
    }
}

TEST_F(RichEditTest, UnreadableShownFileClosesTheEditorWithoutSaving)
{
    TFormMain& w = open();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 603));
    w.gCurrentRequirementFileName = dir.path() + QStringLiteral("/older");
    QFile older(w.gCurrentRequirementFileName);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // This overload of write stops at the first zero byte, so the sample has to do without one.
    older.write("-8 1 3\r\n\x01\x02 older");
    // Closing flushes the buffered bytes; the editor would otherwise find an incomplete file.
    older.close();
    modal.then(hold());
    launch("TFormRichEdit", { { "signType", "Requirement" }, { "sEditSign", "edit" } });
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList({ "加载文件失败！" }));
    EXPECT_TRUE(sentTo("RequirementUpdateContent").empty());
    // The store's log is checked as well, because an upload whose recording was then skipped would
    // not show in the check above.
    EXPECT_TRUE(cloud.requests(CloudListener::Store).empty());
}

TEST_F(RichEditTest, CommandsChangeTheSelectionRunByRun)
{
    TFormMain& w = open();
    TFormRichEdit* e = editOn(w, QStringLiteral("<p>plain<b>bold</b>tail</p><p>second</p>"));
    ASSERT_NE(e, nullptr);
    QTextEdit* edit = e->RichViewEdit;
    // The first setPosition moves anchor and caret together, the second moves the caret alone.
    // Equal positions give a bare caret. The cursor is a copy, so nothing changes in the editor
    // until setTextCursor.
    const auto select = [edit](int from, int to) {
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    };
    // charFormat describes the character before the cursor, hence pos + 1. At the start of a
    // paragraph it describes the one after: weightAt(13) puts the cursor at 14 and so reads the
    // first letter of "second".
    const auto weightAt = [edit](int pos) {
        QTextCursor c(edit->document());
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight();
    };
    // Mixed bold: each part flips on its own.
    select(0, 13);
    e->tool(QStringLiteral("粗体"))->click();
    // "plain" takes positions 0 to 4, "bold" 5 to 8 and "tail" 9 to 12. The check at 13 reads the
    // next paragraph, which lies outside the selection and must stay as it was.
    EXPECT_EQ(weightAt(0), QFont::Bold);
    EXPECT_EQ(weightAt(6), QFont::Normal);
    EXPECT_EQ(weightAt(10), QFont::Bold);
    EXPECT_EQ(weightAt(13), QFont::Normal);
    // Undo and redo by button and by key act once each.
    e->tool(QStringLiteral("撤销"))->click();
    // One click brings back both 0 and 6, so the change to all the runs has to be a single undo
    // step.
    EXPECT_EQ(weightAt(0), QFont::Normal);
    EXPECT_EQ(weightAt(6), QFont::Bold);
    e->tool(QStringLiteral("重复"))->click();
    EXPECT_EQ(weightAt(0), QFont::Bold);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(weightAt(0), QFont::Normal);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(weightAt(0), QFont::Bold);

    // Indent: eleven steps stop at 200; less from 10 gives 0.
    select(0, 0);
    for (int i = 0; i < 11; ++i)
        e->tool(QStringLiteral("右缩进"))->click();
    EXPECT_EQ(edit->document()->firstBlock().blockFormat().leftMargin(), 200);
    // The caret stood in the first paragraph, so the last one must not have moved.
    EXPECT_EQ(edit->document()->lastBlock().blockFormat().leftMargin(), 0);
    QTextCursor c(edit->document()->lastBlock());
    // Eleven steps that reach 200 average more than 18 each, so one step left from 10 would go
    // below zero if it were not held at 0.
    QTextBlockFormat ten = c.blockFormat();
    ten.setLeftMargin(10);
    c.setBlockFormat(ten);
    select(edit->document()->lastBlock().position(), edit->document()->lastBlock().position());
    e->tool(QStringLiteral("左缩进"))->click();
    EXPECT_EQ(edit->document()->lastBlock().blockFormat().leftMargin(), 0);

    // Sizes typed in the size box and confirmed with Enter.
    struct Size {
        const char* typed;
        double applied; // 0: nothing applied
    };
    // Text that is no number gives 10, and numbers are held between 1 and 72. Since 1 is the
    // lowest size applied, 0 is free to mean that the size stays.
    const Size sizes[] = { { "abc", 10 }, { "20", 20 }, { "0", 1 }, { "100", 72 }, { "", 0 } };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.typed);
        select(0, 5);
        // Each round starts again from 12. Without this the empty entry would find the 72 left by
        // the round before, and its check for an unchanged size would fail.
        QTextCursor reset = edit->textCursor();
        QTextCharFormat f;
        f.setFontPointSize(12);
        reset.mergeCharFormat(f);
        e->ComboBoxSize->lineEdit()->setText(QString::fromLatin1(s.typed));
        QTest::keyClick(e->ComboBoxSize->lineEdit(), Qt::Key_Return);
        QTextCursor at(edit->document());
        // Position 3 lies inside the selected 0 to 5, so the size read is that of a selected
        // character.
        at.setPosition(3);
        EXPECT_EQ(at.charFormat().fontPointSize(), s.applied ? s.applied : 12);
    }
    // Enter in the size box is not "确定".
    EXPECT_FALSE(closed());

    // A cancelled colour changes nothing; a chosen one colours the selection.
    select(0, 5);
    dialogs.cancelColor();
    e->tool(QStringLiteral("字体颜色"))->click();
    QTextCursor first(edit->document());
    first.setPosition(2);
    // NoBrush means that no colour was set at all; a cancel that applied some default colour would
    // show here.
    EXPECT_EQ(first.charFormat().foreground().style(), Qt::NoBrush);
    dialogs.answerColor(Qt::red);
    e->tool(QStringLiteral("字体颜色"))->click();
    first.setPosition(2);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(Qt::red));
    delete e;
}

TEST_F(RichEditTest, AlignmentButtonsFollowTheCaretIntoAReopenedDocument)
{
    // The index in this table is also the paragraph number, in the loop that sets the alignments
    // and in the one that checks them.
    const std::pair<const char*, Qt::Alignment> aligns[] = { { "右对齐", Qt::AlignRight },
        { "居中对齐", Qt::AlignHCenter }, { "两端对齐", Qt::AlignJustify }, { "左对齐", Qt::AlignLeft } };
    TFormMain& w = open();
    TFormRichEdit* first = editOn(w, QStringLiteral("<p>一</p><p>二</p><p>三</p><p>四</p>"));
    ASSERT_NE(first, nullptr);
    const auto caretInto = [](TFormRichEdit* e, int block) {
        QTextCursor c(e->RichViewEdit->document()->findBlockByNumber(block));
        e->RichViewEdit->setTextCursor(c);
    };
    // Each paragraph gets its alignment from its button, and the document is saved.
    for (int i = 0; i < 4; ++i) {
        caretInto(first, i);
        first->tool(QString::fromUtf8(aligns[i].first))->click();
    }
    first->ButtonOk->click();
    ASSERT_TRUE(closed());

    // Opened again from the saved file, the buttons follow the caret.
    modal.then(hold());
    // Launched directly, since editOn would put a fresh document in place of the saved one.
    launch("TFormRichEdit", { { "signType", "Requirement" }, { "sEditSign", "edit" } });
    auto* again = held<TFormRichEdit>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->tool(QStringLiteral("右对齐"))->isChecked()); // the caret starts in the first
    // The caret starts in paragraph 0, and no step stays where it is, so each one has to change
    // the checked button. All four paragraphs are visited.
    for (int i : { 3, 1, 0, 2, 3 }) {
        SCOPED_TRACE(aligns[i].first);
        caretInto(again, i);
        // hint is compared as a pointer, not as text; this works because both sides come from the
        // same table.
        for (const auto& [hint, alignment] : aligns)
            EXPECT_EQ(again->tool(QString::fromUtf8(hint))->isChecked(), hint == aligns[i].first) << hint;
        EXPECT_EQ(again->GetAlignmentFromUI(), aligns[i].second);
    }
    delete again;
}

TEST_F(RichEditTest, ReplaceUsesItsOwnOptionsAndEnds)
{
    // Of caret just the sign counts: a negative value puts the caret at the end, anything else at
    // the start.
    struct Case {
        const char* text;
        const char* find;
        const char* replace;
        bool matchCase;
        bool wholeWord;
        bool down;
        int caret; // -1: the end
        bool all;
        const char* result;
    };
    // "a" replaced by "aa" holds the search text again, so replacing all must continue behind what
    // it inserted or it would not end. In the last case a single press passes over "Ab", which
    // differs in case, and replaces the second word.
    const Case cases[] = {
        { "Abc abc", "abc", "x", true, false, true, 0, true, "Abc x" },
        { "Abc abc", "abc", "x", false, false, true, 0, true, "x x" },
        { "cat catalog cat", "cat", "dog", false, true, true, 0, true, "dog catalog dog" },
        { "a a a", "a", "aa", false, false, true, 0, true, "aa aa aa" },
        { "a a a", "a", "b", false, false, false, -1, true, "b b b" },
        { "ab ab", "ab", "X", false, false, true, 0, false, "X ab" },
        { "Ab ab", "ab", "X", true, false, true, 0, false, "Ab X" },
    };
    TFormMain& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.find + (c.all ? " all" : " one"));
        TFormRichEdit* e = editOn(w, QString::fromUtf8(c.text));
        ASSERT_NE(e, nullptr);
        // The find dialog's options are not the replace dialog's.
        e->FindDialog->setMatchCase(!c.matchCase);
        TReplaceDialog* r = e->ReplaceDialog;
        r->EditFindText->setText(QString::fromUtf8(c.find));
        r->EditReplaceText->setText(QString::fromUtf8(c.replace));
        r->CheckBoxMatchCase->setChecked(c.matchCase);
        r->CheckBoxWholeWord->setChecked(c.wholeWord);
        (c.down ? r->RadioButtonDown : r->RadioButtonUp)->setChecked(true);
        e->RichViewEdit->moveCursor(c.caret < 0 ? QTextCursor::End : QTextCursor::Start);
        (c.all ? r->ButtonReplaceAll : r->ButtonReplace)->click();
        EXPECT_EQ(e->RichViewEdit->toPlainText(), QString::fromUtf8(c.result));
        // A single undo must bring back the whole text, even where three places were replaced, as
        // in "a a a".
        if (c.all) {
            e->tool(QStringLiteral("撤销"))->click();
            EXPECT_EQ(e->RichViewEdit->toPlainText(), QString::fromUtf8(c.text));
        }
        // The cases share one window, so the held editor has to go before the next one is opened.
        delete e;
    }
}

TEST_F(RichEditTest, PicturesAndBulletsSurviveASave)
{
    TFormMain& w = open();
    TFormRichEdit* e = editOn(w, QStringLiteral("<p>图前</p>"));
    ASSERT_NE(e, nullptr);
    // A format without alpha, saved as lossless PNG, lets the picture be compared pixel for pixel
    // after the round trip.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString png = dir.path() + QStringLiteral("/p.png");
    ASSERT_TRUE(picture.save(png));
    const QString garbage = dir.path() + QStringLiteral("/g.wmf");
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("\xd7\xcd\xc6\x9a not a picture");
    g.close();

    e->RichViewEdit->moveCursor(QTextCursor::End);
    // The answer to the file dialog is set before the click that asks for it. The refused file
    // must leave nothing in the text, which the count of two pictures confirms at the end.
    dialogs.answerPath(garbage);
    e->tool(QStringLiteral("图片"))->click();
    EXPECT_EQ(dialogs.texts().last(), "不能识别的图片格式！");
    dialogs.answerPath(png);
    e->tool(QStringLiteral("图片"))->click();
    // The picker's items count from 1 and the bullets from 0: Item3 must insert bullet(2).
    modal.then([](QDialog& picker) {
        picker.findChild<QPushButton*>(QStringLiteral("Item3"))->click();
        return int(QDialog::Accepted);
    });
    e->tool(QStringLiteral("项目编号"))->click();
    e->ButtonOk->click();
    ASSERT_TRUE(closed());

    // What was uploaded reloads with both pictures, as the viewer now shows.
    const auto form = lastForm("RequirementUpdateContent");
    const auto bytes = cloud.object(form.at(QStringLiteral("content")));
    ASSERT_TRUE(bytes.has_value());
    TRichDocument doc;
    ASSERT_EQ(RichDoc::loadBytes(*bytes, doc), RichDoc::LoadResult::Loaded);
    std::vector<QImage> images;
    // Blocks and their fragments are walked in document order, so the picture comes first and the
    // bullet second. Neighbouring characters of equal format share one fragment; the two pictures
    // stay apart because their image names differ.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back(qvariant_cast<QImage>(doc.resource(
                    QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))));
    ASSERT_EQ(images.size(), 2u);
    // Images of different formats do not compare equal, so both sides are converted first. The
    // bullet goes through a format with alpha, which keeps its transparency in the comparison.
    EXPECT_EQ(images[0].convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(images[1].convertToFormat(QImage::Format_ARGB32_Premultiplied),
        richedit::bullet(2).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Each picture stands in the plain text as one placeholder character, so a picture missing
    // from the viewer would show here too.
    EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), doc.toPlainText());
}

} // namespace
