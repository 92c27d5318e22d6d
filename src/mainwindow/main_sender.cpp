// The request sender of the interface page: it calls the selected interface on
// one of the project's develop addresses or the user's own, and shows the
// reply as JSON, text or HTML. Also the search in the page's description and
// reply boxes.
#include "controls/FindDialog.h"
#include "mainwindow/SenderRules.h"
#include "mainwindow/TextSearch.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <optional>
#include <utility>

namespace {

constexpr int kReplySubPage = 5;
const QString kNoInterfaceChosen = QStringLiteral("请先选择接口！");

std::vector<sender::Row> gridRows(const MainGrid* grid)
{
    std::vector<sender::Row> rows;
    for (int r = 1; r < grid->RowCount(); ++r)
        rows.emplace_back(grid->Cells(1, r), grid->Cells(2, r));
    return rows;
}

// A new wrap mode lays out what the view holds again: the old reply goes
// first.
void setWrapMode(QTextEdit* view, QTextOption::WrapMode mode)
{
    if (view->wordWrapMode() == mode)
        return;
    view->clear();
    view->setWordWrapMode(mode);
}

// Shows `text` in the reply box, laid out so that no reply takes it much
// longer than one of words of the same length.
void showInBox(QTextEdit* box, const QString& text)
{
    setWrapMode(box, sender::replyWrapMode(text, false));
    box->setPlainText(text);
}

// The reply the box holds while the page view shows it. Laying a long reply
// out in the hidden box as well would double the wait, so the box takes it
// when it shows again or a view reads it; any other change to the box (a new
// send, emptying it) drops it.
class OwedReply : public QObject {
public:
    explicit OwedReply(QTextEdit* box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
        connect(box, &QTextEdit::textChanged, this, [this] { m_text.reset(); });
    }

    static OwedReply& of(QTextEdit* box)
    {
        for (QObject* child : box->children())
            if (auto* owed = dynamic_cast<OwedReply*>(child))
                return *owed;
        return *new OwedReply(box);
    }

    void owe(const QString& text) { m_text = text; }
    void forget() { m_text.reset(); }

    void pay()
    {
        if (const std::optional<QString> text = std::exchange(m_text, std::nullopt))
            showInBox(m_box, *text);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_box && e->type() == QEvent::ShowToParent)
            pay();
        return QObject::eventFilter(watched, e);
    }

private:
    QTextEdit* m_box;
    std::optional<QString> m_text;
};

// Ctrl+F (with any other modifier) in a box opens the find dialog on it.
class FindKey : public QObject {
public:
    FindKey(TFormMain* window, QTextEdit* edit)
        : QObject(edit)
        , m_window(window)
        , m_edit(edit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_F) {
                m_window->research(m_edit);
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TFormMain* m_window;
    QTextEdit* m_edit;
};

} // namespace

void TFormMain::send()
{
    // The sender calls the interface the page shows. With none shown (the
    // selection emptied, a folder chosen, a read that failed) the address
    // names no interface: nothing is sent, and the user is told why rather
    // than that the network failed.
    if (m_interfaceShownFor.isEmpty()) {
        Dialogs::message(kNoInterfaceChosen);
        return;
    }
    current_sel.clear();
    RichEditSel->clear();
    m_replyFor = m_interfaceShownFor;
    m_switchingSubPage = true;
    PageControlParam->setCurrentIndex(kReplySubPage);
    m_switchingSubPage = false;

    const HttpRequest request = sender::buildRequest(ComboBoxInterfactype->currentText(), EditUrl->text(),
        gridRows(gridHeaders), gridRows(gridParamPost), CheckBoxApp->isChecked());
    const HttpResponse response = HttpTransport::instance().send(request);
    if (!response.success()) {
        // An error reply is shown as the server sent it, in the text box.
        if (response.transportOk)
            current_sel = sender::replyText(response);
        showInBox(RichEditSel, current_sel);
        RichEditSel->setVisible(true);
        PanelWebBrowser->setVisible(false);
        Dialogs::message(QStringLiteral("连接网络失败！"));
        return;
    }
    current_sel = sender::replyText(response);
    if (ComboBoxSelType->currentText() == QLatin1String("html"))
        OwedReply::of(RichEditSel).owe(current_sel);
    else
        showInBox(RichEditSel, current_sel);
    chageSelType();
}

void TFormMain::chageSelType()
{
    const QString type = ComboBoxSelType->currentText();
    if (type != QLatin1String("html"))
        OwedReply::of(RichEditSel).pay();
    if (type == QLatin1String("text")) {
        // Laying out a long reply again only to show the same text costs as
        // much as the first time.
        if (RichEditSel->toPlainText() != current_sel)
            showInBox(RichEditSel, current_sel);
        RichEditSel->setVisible(true);
        PanelWebBrowser->setVisible(false);
    } else if (type == QLatin1String("html")) {
        RichEditSel->setVisible(false);
        PanelWebBrowser->setVisible(true);
        // The reply is already text: the mark says so, whatever charset the
        // page itself declares.
        QByteArray page = QByteArrayLiteral("\xEF\xBB\xBF") + current_sel.toUtf8();
        QBuffer buffer(&page);
        buffer.open(QIODevice::ReadOnly);
        setWrapMode(WebBrowser, sender::replyWrapMode(current_sel, true));
        FormFunction->LoadStream(WebBrowser, buffer);
    } else if (type == QLatin1String("json")) {
        checkJson();
    }
}

void TFormMain::checkJson()
{
    RichEditSel->setVisible(true);
    PanelWebBrowser->setVisible(false);
    const QString text = RichEditSel->toPlainText();
    if (FormHttp && FormHttp->CheckJson(text) == QLatin1String("ok")) {
        // A failed layout leaves the text as it was.
        const QString formatted = FormFunction->FormatJson(text);
        if (!formatted.isEmpty())
            showInBox(RichEditSel, formatted);
    } else {
        Dialogs::message(QStringLiteral("json格式不正确！"));
    }
    RichEditSel->setFocus();
}

void TFormMain::forgetShownInterface()
{
    // A later change of the address or the method rebuilds the address from
    // these: none of them may still name the interface shown before.
    m_interfaceShownFor.clear();
    current_Interfacecode.clear();
    current_InterfacePath.clear();
    ComboBoxInterfactype->setCurrentIndex(0);
    EditUrl->clear();
    gridInterfacesMoni->ClearData();
    m_mockShownFor.clear();
    forgetReply();
}

void TFormMain::forgetReply()
{
    // The reply came from another interface: no view shows it, nor takes it
    // up again when the view changes.
    m_replyFor.clear();
    current_sel.clear();
    OwedReply::of(RichEditSel).forget();
    RichEditSel->clear();
    WebBrowser->clear();
}

void TFormMain::ComboBoxInterfactypeChange()
{
    EditUrl->setText(changeUrl());
}

void TFormMain::ComboBoxIpChange()
{
    // A typed address is the item it spells, or none.
    const QString text = ComboBoxIp->currentText();
    const int current = ComboBoxIp->currentIndex();
    const int index = current >= 0 && ComboBoxIp->itemText(current) == text
        ? current
        : ComboBoxIp->findText(text, Qt::MatchExactly);
    // The choice every later project open shows is the one a restart reads.
    gPostipindex = index;
    IniFile(gConfigIni).writeString(kSystem, QStringLiteral("postipindex"), QString::number(index));
    EditUrl->setText(changeUrl());
}

void TFormMain::CheckBoxAppClick()
{
    gAppTerminal = CheckBoxApp->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    IniFile(gConfigIni).writeString(kSystem, QStringLiteral("appterminal"), gAppTerminal);
}

void TFormMain::research(QTextEdit* RichEdit)
{
    gCurrentRichEdit = RichEdit;
    FindDialog->Execute();
}

int TFormMain::FindTextW(QTextEdit* RichEdit, const QString& SearchStr, bool down, bool matchCase) const
{
    const QTextCursor c = RichEdit->textCursor();
    return textsearch::findText(RichEdit->toPlainText(), c.selectionStart(),
        c.selectionEnd() - c.selectionStart(), SearchStr, down, matchCase);
}

void TFormMain::FindDialogFind()
{
    QTextEdit* edit = gCurrentRichEdit;
    if (!edit)
        return;
    const QString text = FindDialog->FindText();
    const bool down = FindDialog->down();
    QTextCursor c = edit->textCursor();
    // Only a downward search starts again from the top; upward there is
    // nothing before the top to find.
    if (down && c.selectionStart() == edit->toPlainText().size()) {
        c.setPosition(0);
        edit->setTextCursor(c);
    }
    const int p = FindTextW(edit, text, down, FindDialog->matchCase());
    if (p < 0) {
        Dialogs::message(QStringLiteral("找不到\"") + text + QLatin1Char('"'));
        return;
    }
    c.setPosition(p);
    c.setPosition(p + int(text.size()), QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    edit->setFocus();
}

void TFormMain::wireSender()
{
    FindDialog = new TFindDialog(this);
    FindDialog->setWholeWordVisible(false);
    connect(FindDialog, &TFindDialog::Find, this, &TFormMain::FindDialogFind);
    for (QTextEdit* edit : { RichEditDescs, RichEditSel })
        edit->installEventFilter(new FindKey(this, edit));

    // Typing an address and pressing Enter sends nothing to the list.
    ComboBoxIp->setInsertPolicy(QComboBox::NoInsert);
    // The user's own changes only: filling the boxes from code writes nothing.
    connect(ComboBoxInterfactype, &QComboBox::activated, this, &TFormMain::ComboBoxInterfactypeChange);
    connect(ComboBoxIp, &QComboBox::activated, this, &TFormMain::ComboBoxIpChange);
    connect(ComboBoxIp->lineEdit(), &QLineEdit::textEdited, this, &TFormMain::ComboBoxIpChange);
    connect(ComboBoxSelType, &QComboBox::activated, this, &TFormMain::chageSelType);
    connect(ButtonSend, &QPushButton::clicked, this, &TFormMain::send);
    connect(EditUrl, &QLineEdit::returnPressed, this, &TFormMain::send);
    connect(CheckBoxApp, &QCheckBox::clicked, this, &TFormMain::CheckBoxAppClick);
}
