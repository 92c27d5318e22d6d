/*
 * Sits in front of a backend and makes chosen operations fail on demand. The lambda from wrap()
 * sees each request first: the control path goes to control(), which checks the parameters and
 * fills m_armed through arm(), while other requests are logged and looked up there by take(). With
 * nothing armed the request goes straight to the inner backend; otherwise the mode decides whether
 * that backend is asked and what is sent back. Arming and counting down can happen on different
 * threads, so both go through m_mutex.
 */
#include "testservice/FaultSwitch.h"

#include "testservice/HostileReplies.h"

#include <QUrlQuery>

namespace testservice {

namespace {

// The parameters of a query or a form body, decoded ('+' is a space in both).
std::map<QString, QString> switchParams(const LoggedRequest& r)
{
    // QUrlQuery leaves '+' alone, so it becomes %20 before the decoding; a real plus, sent as %2B,
    // still comes out as a plus. When a key is given twice, emplace keeps the first value.
    QByteArray text = r.method == "POST" ? r.body : r.query();
    text.replace('+', "%20");
    std::map<QString, QString> out;
    for (const auto& [key, value] : QUrlQuery(QString::fromLatin1(text)).queryItems(QUrl::FullyDecoded))
        out.emplace(key, value);
    return out;
}

QString operationOf(const LoggedRequest& r)
{
    const QByteArray path = r.path();
    return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
}

// Read in both directions: control() turns text into a mode and name() turns a mode into text. A
// mode without a row here cannot be armed by request and is logged as "?".
const std::pair<const char*, FaultSwitch::Mode> kModes[] = { { "lost", FaultSwitch::Mode::Lost },
    { "bareok", FaultSwitch::Mode::BareOk }, { "refused", FaultSwitch::Mode::Refused },
    { "noreply", FaultSwitch::Mode::NoReply }, { "html", FaultSwitch::Mode::Html } };

} // namespace

FaultSwitch::FaultSwitch(std::function<void(const QString&)> log)
    : m_log(std::move(log))
{
}

const char* FaultSwitch::name(Mode mode)
{
    for (const auto& [text, m] : kModes)
        if (m == mode)
            return text;
    return "?";
}

void FaultSwitch::say(const QString& line)
{
    if (m_log)
        m_log(line);
}

void FaultSwitch::arm(const QString& operation, Mode mode, int count)
{
    std::lock_guard lock(m_mutex);
    // Arming an operation again replaces its mode and remaining count instead of adding to them.
    if (count > 0)
        m_armed[operation] = { mode, count };
    else
        m_armed.erase(operation);
}

std::optional<FaultSwitch::Mode> FaultSwitch::take(const QString& operation)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_armed.find(operation);
    if (it == m_armed.end())
        return std::nullopt;
    // Copied out before the countdown, because erase() invalidates the iterator. Armed with count
    // 2, the first call leaves 1 and the second reaches 0 and removes the entry.
    const Mode mode = it->second.mode;
    if (--it->second.left <= 0)
        m_armed.erase(it);
    return mode;
}

Reply FaultSwitch::control(const std::map<QString, QString>& params)
{
    const auto value = [&](const char* key) {
        const auto it = params.find(QString::fromLatin1(key));
        return it == params.end() ? QString() : it->second;
    };
    const QString op = value("op");
    const QString modeText = value("mode");
    bool counted = true;
    // Text that is no number clears `counted` and is refused below; its converted value of 0 would
    // otherwise disarm the operation.
    const int count = value("count").isEmpty() ? 1 : value("count").toInt(&counted);
    std::optional<Mode> mode;
    for (const auto& [text, m] : kModes)
        if (modeText == QLatin1String(text))
            mode = m;
    if (op.isEmpty() || !mode || !counted || count < 0) {
        say(QStringLiteral(
            "fault switch: refused %1 (op=<Operation>&mode=lost|bareok|refused|noreply|html&count=n)")
                .arg(QUrlQuery([&] {
                    QUrlQuery q;
                    for (const auto& [k, v] : params)
                        q.addQueryItem(k, v);
                    return q;
                }())
                         .toString()));
        return Reply::json(
            R"({"code":"400","msg":"op=<Operation>&mode=lost|bareok|refused|noreply|html&count=n"})", 400);
    }
    arm(op, *mode, count);
    say(QStringLiteral("fault switch: %1 armed %2 for the next %3")
            .arg(op, QLatin1String(name(*mode)))
            .arg(count));
    return Reply::json(R"({"code":"ok"})");
}

Backend FaultSwitch::wrap(Backend inner)
{
    // The lambda holds `this`, so the switch must outlive the backend. The control path returns
    // before take(), so arming never uses up a fault.
    return [this, inner = std::move(inner)](const LoggedRequest& r) -> std::optional<Reply> {
        const std::map<QString, QString> params = switchParams(r);
        if (r.path() == kPath)
            return control(params);

        const QString op = operationOf(r);
        QStringList shown;
        for (const auto& [key, value] : params)
            shown << key + QLatin1Char('=') + value;
        say(QStringLiteral("%1 %2 %3").arg(listenerName(r.listener), op, shown.join(QLatin1Char(' '))));

        const std::optional<Mode> mode = take(op);
        if (!mode)
            return inner ? inner(r) : std::nullopt;
        Reply out;
        bool asked = false;
        bool stored = false;
        switch (*mode) {
        case Mode::Refused: out = Reply::json(R"({"code":"999"})"); break;
        case Mode::NoReply: out.closeWithoutReply = true; break;
        case Mode::Html: out = hostile::htmlPage(); break;
        case Mode::Lost:
        case Mode::BareOk: {
            asked = true;
            const std::optional<Reply> answer = inner ? inner(r) : std::nullopt;
            // The match is on exact bytes without blanks, the form in which Store's compact dump()
            // writes its "ok" replies. No answer from the backend counts as not stored.
            stored = answer && answer->body.contains(R"("code":"ok")");
            if (*mode == Mode::Lost)
                out.closeWithoutReply = true;
            else
                // A refusal stays what it was: only a success loses its members.
                out = stored ? Reply::json(R"({"code":"ok"})") : answer.value_or(out);
            break;
        }
        }
        say(QStringLiteral("fault applied: %1 %2 (%3)")
                .arg(op, QLatin1String(name(*mode)),
                    !asked       ? QStringLiteral("the store not asked")
                        : stored ? QStringLiteral("the store took it")
                                 : QStringLiteral("the store refused it")));
        return out;
    };
}

} // namespace testservice
