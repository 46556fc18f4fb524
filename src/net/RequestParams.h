#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The parameters of one request as one ordered list of name / value pairs: what the sealed
// request takes as its two parallel arrays. Every value is present (an empty value is the empty
// text); a name added twice keeps its last value on the wire, as the sealed object does.
//
//     PMHttpTool::send(this, PMHttpTool::Road::Overlay,
//                      RequestParams::member("myReward").add("offset", offset), {...});
class RequestParams {
public:
    RequestParams() = default;

    // "action", "duid" and "token" in that order: the head of every request a member sends.
    // The token is the stored log-in token (Config::token), the empty text when there is none;
    // screens that must not send without one check Config::token() first.
    static RequestParams member(const QString& action);
    // "action" and "duid": requests sent before a log-in.
    static RequestParams device(const QString& action);
    // "action", "duid" and an empty "token": requests that carry the empty text as token.
    static RequestParams anonymous(const QString& action);

    RequestParams& add(const QString& name, const QString& value);
    RequestParams& add(const QString& name, const char* value);
    RequestParams& add(const QString& name, qint64 value);
    RequestParams& add(const QString& name, int value) { return add(name, qint64(value)); }
    // A value that goes into the sealed object as JSON (an array or an object), not as a text.
    RequestParams& addJson(const QString& name, const QJsonValue& value);
    // The member's free text (a reply, feedback, a name or an address): its spaces reach the
    // server, where the compact parameter text deletes the spaces of every other value.
    // Passwords and codes never go this way.
    RequestParams& addFreeText(const QString& name, const QString& value);
    // The same for a JSON value whose strings hold free text.
    RequestParams& addFreeJson(const QString& name, const QJsonValue& value);

    QStringList names() const;
    QStringList values() const;
    // The value last given for the name; the empty text when none was.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    // The names whose value is JSON; their value() is the JSON text.
    QStringList jsonNames() const { return jsonNames_; }
    // The names whose value keeps its spaces.
    QStringList spacedNames() const { return spacedNames_; }
    qsizetype size() const { return pairs_.size(); }

private:
    std::vector<std::pair<QString, QString>> pairs_;
    QStringList jsonNames_;
    QStringList spacedNames_;
};
