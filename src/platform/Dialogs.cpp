/*
 * Shows modal Qt dialogs or, while a ScriptedDialogs object is installed, hands the request to it
 * and opens no window. A dialog request tests g_scripted before it touches Qt: plain boxes are
 * only recorded, the others take the next queued answer, and a cancelled or failed one becomes No,
 * false or an empty optional. On the Qt path the dialog goes over the active window, and message
 * and input boxes also get Chinese button texts and room for their title. The installed script,
 * the failure reporter and the box counter are file-level variables without locking.
 */
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <utility>

namespace {

// Not owned: each ScriptedDialogs sets it to itself when built and puts the former value back when
// destroyed.
ScriptedDialogs* g_scripted = nullptr;
// Only ever counted up, so a caller compares two readings. Colour, font, file and folder dialogs
// do not count.
unsigned long g_shown = 0;

QWidget* dialogParent()
{
    // An open modal dialog comes first, so that a second dialog raised from it lies above it. With
    // no active window either, the result is null and the dialog has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

const char* kindName(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Message: return "message";
    case Dialogs::Kind::Information: return "information";
    case Dialogs::Kind::Warning: return "warning";
    case Dialogs::Kind::Error: return "error";
    case Dialogs::Kind::Question: return "question";
    case Dialogs::Kind::Input: return "input box";
    case Dialogs::Kind::Color: return "colour dialog";
    case Dialogs::Kind::Font: return "font dialog";
    case Dialogs::Kind::OpenFile: return "open-file dialog";
    case Dialogs::Kind::SaveFile: return "save-file dialog";
    case Dialogs::Kind::Folder: return "folder dialog";
    }
    // Reached only by a value outside the enumeration, as every enumerator returns above.
    return "dialog";
}

} // namespace

// ---- scripted mode ----

namespace {
std::function<void(const QString&)> g_reporter;
}

void ScriptedDialogs::setFailureReporter(std::function<void(const QString&)> reporter)
{
    g_reporter = std::move(reporter);
}

std::function<void(const QString&)> ScriptedDialogs::failureReporter()
{
    // Hands out a copy, which a ScriptedDialogs keeps from its construction on; a reporter set
    // later does not reach objects already built.
    if (g_reporter)
        return g_reporter;
    // The text goes in as an argument of "%s", so a percent sign in a caption is not read as a
    // format.
    return [](const QString& what) { qCritical("%s", qPrintable(what)); };
}

ScriptedDialogs::ScriptedDialogs()
    : m_previous(g_scripted)
{
    onFailure = failureReporter();
    g_scripted = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Scripts may nest, and the outer one takes over again here. They must end in the reverse
    // order of their start, or g_scripted would point to a destroyed object.
    g_scripted = m_previous;
}

namespace {
// For YesNo `given` is the answer itself; for the other sorts false means cancelled and the value
// fields keep their defaults.
ScriptedDialogs::Answer makeAnswer(ScriptedDialogs::Answer::Sort sort, bool given)
{
    ScriptedDialogs::Answer a;
    a.sort = sort;
    a.given = given;
    return a;
}
} // namespace

// The queueing methods return the object, so answers chain in the order the dialogs will come:
// answerYes().answerText("a").
ScriptedDialogs& ScriptedDialogs::answerYes()
{
    m_answers.push_back(makeAnswer(Answer::Sort::YesNo, true));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerNo()
{
    m_answers.push_back(makeAnswer(Answer::Sort::YesNo, false));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerText(const QString& text)
{
    Answer a = makeAnswer(Answer::Sort::Text, true);
    a.text = text;
    m_answers.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelText()
{
    m_answers.push_back(makeAnswer(Answer::Sort::Text, false));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerPath(const QString& path)
{
    // A path travels in `text` like a typed answer; only the sort keeps an input box from taking
    // it.
    Answer a = makeAnswer(Answer::Sort::Path, true);
    a.text = path;
    m_answers.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelPath()
{
    m_answers.push_back(makeAnswer(Answer::Sort::Path, false));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerColor(const QColor& color)
{
    Answer a = makeAnswer(Answer::Sort::Color, true);
    a.color = color;
    m_answers.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelColor()
{
    m_answers.push_back(makeAnswer(Answer::Sort::Color, false));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFont(const QFont& font)
{
    Answer a = makeAnswer(Answer::Sort::Font, true);
    a.font = font;
    m_answers.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelFont()
{
    m_answers.push_back(makeAnswer(Answer::Sort::Font, false));
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    // Dialogs without a text, such as colour or file dialogs, add an empty string, so the indexes
    // match those of calls().
    QStringList out;
    for (const DialogCall& c : m_calls)
        out << c.text;
    return out;
}

void ScriptedDialogs::clear()
{
    // onFailure and onCall stay set; only the queue and the records go.
    m_answers.clear();
    m_calls.clear();
    m_failures.clear();
}

// Records the call whether or not it can be answered. An answer of another sort stays at the front
// of the queue, so further dialogs fail too until one of its sort comes.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const DialogCall& call, Answer::Sort sort)
{
    DialogCall recorded = call;
    QString problem;
    if (m_answers.empty())
        problem = QStringLiteral("no answer queued");
    else if (m_answers.front().sort != sort)
        problem = QStringLiteral("the next answer is for another sort of dialog");
    if (!problem.isEmpty()) {
        // Set before the call is stored, so that onCall already sees it as unanswered.
        recorded.answered = false;
        m_calls.push_back(recorded);
        if (onCall)
            onCall(m_calls.back());
        // With an empty queue a question reads: Unanswered question "Files" (Delete?): no answer
        // queued. One arg call fills all four places, so a "%3" inside a caption is not replaced
        // in turn.
        const QString what = QStringLiteral("Unanswered %1 \"%2\" (%3): %4")
                                 .arg(QLatin1String(kindName(call.kind)), call.caption, call.text, problem);
        m_failures << what;
        if (onFailure)
            onFailure(what);
        return std::nullopt;
    }
    // onCall runs while the answer is still queued, so pendingAnswers() counts it there. The
    // callback must not empty the queue, since front() is read right after.
    m_calls.push_back(recorded);
    if (onCall)
        onCall(m_calls.back());
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

// ---- the dialogs ----

namespace {

// The interface is Chinese: the standard buttons say so too, whatever
// translations Qt has installed.
void nameButtons(QMessageBox& m)
{
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        { QMessageBox::Ok, "确定" },
        { QMessageBox::Yes, "是" },
        { QMessageBox::No, "否" },
    };
    // button() gives null for a button the box was not built with, so one table serves both the OK
    // and the Yes/No boxes.
    for (const auto& [which, name] : names)
        if (QAbstractButton* b = m.button(which))
            b->setText(QString::fromUtf8(name));
}

// Room beside the title for the title bar's icon, close button and borders.
constexpr int kTitleBarAllowance = 120;

// The width a title needs on a window manager's title bar, whose font is
// often bold and larger than the dialog's own.
int titleWidth(const QWidget& dialog)
{
    // Measures a copy of the font, so the dialog keeps its own. The window title must be set
    // before. A 10 pt font is measured as bold 12 pt, and a title 200 pixels wide in it gives 200
    // + 120 = 320.
    QFont font = dialog.font();
    font.setBold(true);
    // A font sized in pixels has no point size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * 1.2));
    return QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + kTitleBarAllowance;
}

// A dialog's title bar carries its close button only: a message box is
// neither minimised nor maximised.
void closeButtonOnly(QWidget& dialog)
{
    // CustomizeWindowHint drops the default title bar hints, so the wanted ones are listed.
    // Changing the flags hides a visible widget, so this must come before exec().
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The box is wide enough for its whole title: a window manager cuts a title
// that does not fit ("pe… ra"). The box sizes itself from its layout, so the
// width goes in as a spacer under its contents.
void shapeBox(QMessageBox& m)
{
    closeButtonOnly(m);
    // The spacer has no height and spans all columns of a new last row, so it widens the box
    // without moving its contents. The grid takes ownership of it. Without a grid layout the box
    // keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(m.layout()))
        grid->addItem(new QSpacerItem(titleWidth(m), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
}

void box(Dialogs::Kind kind, Dialogs::Icon icon, const QString& text, const QString& caption)
{
    // Counted before the branch, so scripted and real boxes raise the count alike.
    ++g_shown;
    if (g_scripted) {
        // Recorded with the caption as passed, not the application name that captionOr puts in. No
        // queued answer is used up.
        g_scripted->record({ kind, icon, caption, text, QString() });
        return;
    }
    QMessageBox m(boxIcon(icon), captionOr(caption), text, QMessageBox::Ok, dialogParent());
    nameButtons(m);
    shapeBox(m);
    m.exec();
}

} // namespace

void Dialogs::message(const QString& text)
{
    box(Kind::Message, Icon::None, text, QString());
}

void Dialogs::information(const QString& text, const QString& caption)
{
    box(Kind::Information, Icon::Information, text, caption);
}

void Dialogs::warning(const QString& text, const QString& caption)
{
    box(Kind::Warning, Icon::Warning, text, caption);
}

void Dialogs::error(const QString& text, const QString& caption)
{
    box(Kind::Error, Icon::Error, text, caption);
}

unsigned long Dialogs::shownCount()
{
    return g_shown;
}

bool Dialogs::askYesNo(const QString& text, const QString& caption, Icon icon)
{
    ++g_shown;
    if (g_scripted) {
        const auto a = g_scripted->take(
            { Kind::Question, icon, caption, text, QString() }, ScriptedDialogs::Answer::Sort::YesNo);
        // A queued No and a failed take both end as false.
        return a && a->given;
    }
    QMessageBox m(
        boxIcon(icon), captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, dialogParent());
    // Enter picks Yes, while Esc and the close box pick No.
    m.setDefaultButton(QMessageBox::Yes);
    m.setEscapeButton(QMessageBox::No);
    nameButtons(m);
    shapeBox(m);
    return m.exec() == QMessageBox::Yes;
}

QString Dialogs::inputBox(const QString& caption, const QString& prompt, const QString& def)
{
    QString value = def;
    // An empty text confirmed with OK comes back empty; only a cancel brings `def` back. The count
    // rises once, inside inputQuery.
    return inputQuery(caption, prompt, value) ? value : def;
}

bool Dialogs::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    ++g_shown;
    if (g_scripted) {
        // The preset is recorded as the detail before `value` is overwritten.
        const auto a = g_scripted->take(
            { Kind::Input, Icon::None, caption, prompt, value }, ScriptedDialogs::Answer::Sort::Text);
        if (!a || !a->given)
            return false;
        value = a->text;
        return true;
    }
    QInputDialog d(dialogParent());
    d.setWindowTitle(captionOr(caption));
    d.setLabelText(prompt);
    d.setTextValue(value);
    d.setOkButtonText(QStringLiteral("确定"));
    d.setCancelButtonText(QStringLiteral("取消"));
    closeButtonOnly(d);
    // Must follow setWindowTitle, because titleWidth measures the title already set.
    d.setMinimumWidth(titleWidth(d));
    if (d.exec() != QDialog::Accepted)
        return false;
    value = d.textValue();
    return true;
}

std::optional<QColor> Dialogs::chooseColor(const QColor& initial, const QString& caption)
{
    if (g_scripted) {
        // name() has the form #rrggbb, so the recorded detail leaves out the alpha of `initial`.
        const auto a = g_scripted->take({ Kind::Color, Icon::None, caption, QString(), initial.name() },
            ScriptedDialogs::Answer::Sort::Color);
        if (!a || !a->given)
            return std::nullopt;
        return a->color;
    }
    const QColor c = QColorDialog::getColor(initial, dialogParent(), caption);
    // An invalid colour is how getColor reports a cancel.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> Dialogs::chooseFont(const QFont& initial, const QString& caption)
{
    if (g_scripted) {
        const auto a = g_scripted->take({ Kind::Font, Icon::None, caption, QString(), initial.toString() },
            ScriptedDialogs::Answer::Sort::Font);
        if (!a || !a->given)
            return std::nullopt;
        return a->font;
    }
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, dialogParent(), caption);
    // On cancel getFont returns the initial font, so only `ok` tells a cancel from choosing the
    // same font again.
    if (!ok)
        return std::nullopt;
    return f;
}

namespace {
// Serves the three path dialogs and must be called only while g_scripted is set. The recorded text
// is empty; `detail` holds the filter or the start folder.
std::optional<QString> scriptedPath(Dialogs::Kind kind, const QString& caption, const QString& detail)
{
    const auto a = g_scripted->take(
        { kind, Dialogs::Icon::None, caption, QString(), detail }, ScriptedDialogs::Answer::Sort::Path);
    if (!a || !a->given)
        return std::nullopt;
    return a->text;
}

std::optional<QString> chosen(const QString& path)
{
    // Qt's static file dialogs return an empty string on cancel.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
} // namespace

std::optional<QString> Dialogs::openFile(const QString& caption, const QString& filter, const QString& folder)
{
    // The script records the filter in its pairs form, before qtFilter, and not the start folder.
    if (g_scripted)
        return scriptedPath(Kind::OpenFile, caption, filter);
    return chosen(QFileDialog::getOpenFileName(dialogParent(), caption, folder, qtFilter(filter)));
}

std::optional<QString> Dialogs::saveFile(
    const QString& caption, const QString& filter, const QString& fileName)
{
    if (g_scripted)
        return scriptedPath(Kind::SaveFile, caption, filter);
    // The callers ask about an existing file themselves, in their own words.
    return chosen(QFileDialog::getSaveFileName(
        dialogParent(), caption, fileName, qtFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> Dialogs::chooseFolder(const QString& caption, const QString& folder)
{
    if (g_scripted)
        return scriptedPath(Kind::Folder, caption, folder);
    return chosen(QFileDialog::getExistingDirectory(dialogParent(), caption, folder));
}

// Turns "SQL|*.sql;*.txt|All|" into "SQL (*.sql *.txt);;All (*)". An empty filter gives an empty
// string.
QString Dialogs::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString& p : parts[i + 1].split(';'))
                if (!p.trimmed().isEmpty())
                    patterns << p.trimmed();
        // Skips the empty piece that a closing "|" leaves after a full pair, as in "SQL|*.sql|".
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // A description without patterns, also a last one without its partner, matches all files.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Patterns without a description name themselves: "|*.txt" gives "*.txt (*.txt)".
        out << (description.isEmpty() ? patterns.join(' ') : description) + " (" + patterns.join(' ') + ')';
    }
    return out.join(QStringLiteral(";;"));
}
