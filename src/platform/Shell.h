#pragma once

#include <QString>
#include <vector>

// Opens web addresses, folders and files with the desktop's default handler.
// Tests install a ShellRecorder, which records the requests instead.
class Shell {
public:
    // False when no handler could be started.
    static bool openUrl(const QString& address);
    static bool openPath(const QString& path);
    // Opens a folder of generated files; when the desktop cannot open it (no
    // file manager), a message names the folder, so the run still ends with
    // word of where its files went.
    static void showFolder(const QString& folder);
    // The message that names a folder of generated files, for a run that
    // opens none.
    static void tellFolder(const QString& folder);
};

class ShellRecorder {
public:
    enum class Kind { Url, Path };
    struct Call {
        Kind kind;
        QString target;
    };

    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    const std::vector<Call>& calls() const { return m_calls; }
    // What the recorded requests report back.
    bool result = true;

private:
    friend class Shell;
    std::vector<Call> m_calls;
    ShellRecorder* m_previous = nullptr;
};
