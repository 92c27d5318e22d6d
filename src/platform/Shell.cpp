/*
 * Hands addresses and paths to the desktop through QDesktopServices, unless a ShellRecorder is
 * installed; then the request is stored there and the recorder's `result` is returned. Recorders
 * nest through m_previous, so they must be destroyed in the reverse order of their creation.
 */
#include "platform/Shell.h"

#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {
ShellRecorder* g_recorder = nullptr;
}

bool Shell::openUrl(const QString& address)
{
    if (g_recorder) {
        g_recorder->m_calls.push_back({ ShellRecorder::Kind::Url, address });
        return g_recorder->result;
    }
    // fromUserInput completes loosely typed text, for instance giving a bare host name the http
    // scheme.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool Shell::openPath(const QString& path)
{
    if (g_recorder) {
        g_recorder->m_calls.push_back({ ShellRecorder::Kind::Path, path });
        return g_recorder->result;
    }
    // Paths may come with Windows separators from stored texts.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

void Shell::showFolder(const QString& folder)
{
    if (!openPath(folder))
        tellFolder(folder);
}

void Shell::tellFolder(const QString& folder)
{
    Dialogs::information(
        QStringLiteral("文件已生成到：\n") + QDir::toNativeSeparators(QDir::fromNativeSeparators(folder)));
}

ShellRecorder::ShellRecorder()
    : m_previous(g_recorder)
{
    g_recorder = this;
}

ShellRecorder::~ShellRecorder()
{
    g_recorder = m_previous;
}
