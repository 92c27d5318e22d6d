#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Every message box, question, input box and standard dialog of the program
// goes through here. The program shows Qt's dialogs over the active window;
// tests install ScriptedDialogs, which answers from a queue and records what
// was asked, so no test ever waits on a modal window.
class Dialogs {
public:
    enum class Kind {
        Message, // a box with the text alone
        Information, // a box with the information icon
        Warning, // a box with the warning icon
        Error, // a box with the error icon
        Question, // Yes and No
        Input, // a one-line input box
        Color,
        Font,
        OpenFile,
        SaveFile,
        Folder,
    };
    enum class Icon { None, Information, Warning, Error, Question };

    // How many message boxes, questions and input boxes have been put to the
    // user so far (scripted ones included): a routine that would add a word
    // of its own can see whether the user was already told something.
    static unsigned long shownCount();

    // An empty caption stands for the application's name.
    static void message(const QString& text);
    static void information(const QString& text, const QString& caption = QString());
    static void warning(const QString& text, const QString& caption = QString());
    static void error(const QString& text, const QString& caption = QString());

    // True when the user answers Yes; No, the close box and Esc give false.
    static bool askYesNo(const QString& text, const QString& caption = QString(), Icon icon = Icon::Warning);

    // The text typed, or `def` when the box is cancelled.
    static QString inputBox(const QString& caption, const QString& prompt, const QString& def);
    // Shows `value` as the preset; on OK stores the text typed into it and
    // returns true, on cancel leaves it and returns false.
    static bool inputQuery(const QString& caption, const QString& prompt, QString& value);

    static std::optional<QColor> chooseColor(const QColor& initial, const QString& caption = QString());
    static std::optional<QFont> chooseFont(const QFont& initial, const QString& caption = QString());

    // `filter` is written as pairs "description|patterns|description|patterns",
    // patterns separated by ";" (for example "*.sql|*.sql").
    static std::optional<QString> openFile(
        const QString& caption, const QString& filter, const QString& folder = QString());
    static std::optional<QString> saveFile(
        const QString& caption, const QString& filter, const QString& fileName = QString());
    static std::optional<QString> chooseFolder(const QString& caption, const QString& folder = QString());

    // The pairs filter in the form that Qt's file dialogs take.
    static QString qtFilter(const QString& filter);
};

// One dialog that was asked for while scripted.
struct DialogCall {
    Dialogs::Kind kind;
    Dialogs::Icon icon = Dialogs::Icon::None;
    QString caption;
    QString text; // the message, the question or the prompt
    QString detail; // the preset, the initial file or folder, or the filter
    bool answered = true;
};

// Installs the scripted mode for its lifetime. Answers are taken in order;
// each must suit the dialog that comes (a Yes/No answer for a question, a text
// for an input box, a path for a file or folder dialog, ...). A dialog that
// needs an answer and finds none, or finds one of another sort, is recorded as
// a failure, reported through `onFailure`, and gets the cancel or No answer.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& answerYes();
    ScriptedDialogs& answerNo();
    ScriptedDialogs& answerText(const QString& text);
    ScriptedDialogs& cancelText();
    ScriptedDialogs& answerPath(const QString& path);
    ScriptedDialogs& cancelPath();
    ScriptedDialogs& answerColor(const QColor& color);
    ScriptedDialogs& cancelColor();
    ScriptedDialogs& answerFont(const QFont& font);
    ScriptedDialogs& cancelFont();

    const std::vector<DialogCall>& calls() const { return m_calls; }
    // The texts of the calls in order (messages, questions and prompts).
    QStringList texts() const;
    // What went wrong: dialogs without a fitting answer.
    const QStringList& failures() const { return m_failures; }
    // Answers queued but not taken yet.
    std::size_t pendingAnswers() const { return m_answers.size(); }
    void clear();

    // Called with a description of each failure; starts as the reporter
    // below.
    std::function<void(const QString&)> onFailure;
    // Called as each dialog is asked for, while the program still stands
    // where it asked: a test reads there what the user sees beside it.
    std::function<void(const DialogCall&)> onCall;

    // The reporter that scripted dialogs and modal runs start with: a critical
    // log line unless a test program points it at its test framework.
    static void setFailureReporter(std::function<void(const QString&)> reporter);
    static std::function<void(const QString&)> failureReporter();

    struct Answer {
        enum class Sort { YesNo, Text, Path, Color, Font };
        Sort sort = Sort::YesNo;
        bool given = false; // false: No or cancel
        QString text;
        QColor color;
        QFont font;
    };

    // Used by Dialogs: records a dialog that needs no answer, or takes the
    // next answer for one that does (nothing when it failed).
    void record(const DialogCall& call)
    {
        m_calls.push_back(call);
        if (onCall)
            onCall(m_calls.back());
    }
    std::optional<Answer> take(const DialogCall& call, Answer::Sort sort);

private:
    std::deque<Answer> m_answers;
    std::vector<DialogCall> m_calls;
    QStringList m_failures;
    ScriptedDialogs* m_previous = nullptr;
};
