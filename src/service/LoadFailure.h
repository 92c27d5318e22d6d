#pragma once

#include "service/UnitHttp.h"

#include <QString>

class QObject;

// What a window says when a load the user's action started has failed: the
// list could not be used, or nobody answered. The main window's pages say
// the same words.
namespace loadfailure {

// A reply came, but it could not be used (an error status, no JSON, a
// refusal, the wrong shape).
inline const QString kListUnloaded = QStringLiteral("加载列表失败！");
inline const QString kFieldsUnloaded = QStringLiteral("加载字段失败！");
// No reply came at all.
inline const QString kServiceUnreachable
    = QStringLiteral("无法连接服务器，请检查网络或服务是否已启动，稍后再试！");

// Taken before the reads of one load; tells its failure once.
class Watch {
public:
    Watch()
        : m_before(TFormHttp::unansweredReads())
    {
    }
    // Whether one of the reads since the watch began found no reply.
    bool unanswered() const { return TFormHttp::unansweredReads() != m_before; }
    // What the failure says: that nobody answers, when that was the cause,
    // else `unusable`.
    QString text(const QString& unusable = kListUnloaded) const
    {
        return unanswered() ? kServiceUnreachable : unusable;
    }
    // Shows text(unusable) in a message box, the first time only.
    void tell(const QString& unusable = kListUnloaded);
    // The same once the user's action is over (when control is back in the
    // event loop), unless something was said in the meantime: one failure
    // told for one action. Dropped when `context` is gone.
    void tellLater(QObject* context, const QString& unusable = kListUnloaded);

private:
    unsigned long m_before;
    bool m_told = false;
};

} // namespace loadfailure
