/*
 * Holds process-wide state in a function-local static: the engine's agent, learnt from the first
 * web view, and a version waiting for that agent. `registerDefaultWithSuffix` either registers the
 * settings default at once or keeps the version for later. `agentForNewWebView` records the agent,
 * completes a waiting registration and reads back the stored value.
 */
#include "platform/ui/UserAgent.h"

#include "platform/foundation/UserDefaults.h"

namespace ui::UserAgent {

namespace {

const QString kKey = QStringLiteral("UserAgent");

struct State {
    QString engineAgent;    // known once a web view was created
    QString pendingVersion; // a registration waiting for the engine's agent
};

State& state() {
    static State s;
    return s;
}

void registerFor(const QString& engineAgent, const QString& shortVersion) {
    ns::UserDefaults::standardUserDefaults().registerDefaults(
        {{kKey, withSuffix(engineAgent, shortVersion)}});
}

} // namespace

QString withSuffix(const QString& agent, const QString& shortVersion) {
    const QString suffix = QStringLiteral(" Pollmint/") + shortVersion;
    const qsizetype at = agent.indexOf(QLatin1String("Pollmint"));
    if (at < 0)
        return agent + suffix;
    // `at - 1` also drops the character before the marker (normally the space that the suffix
    // supplies again). A marker at index 0 leaves an empty prefix.
    return agent.left(std::max<qsizetype>(0, at - 1)) + suffix;
}

void registerDefaultWithSuffix(const QString& shortVersion) {
    auto& s = state();
    if (s.engineAgent.isEmpty()) {
        s.pendingVersion = shortVersion;
        return;
    }
    registerFor(s.engineAgent, shortVersion);
}

QString agentForNewWebView(const QString& engineAgent) {
    auto& s = state();
    // Only the first web view's engine agent is kept.
    if (s.engineAgent.isEmpty())
        s.engineAgent = engineAgent;
    if (!s.pendingVersion.isEmpty()) {
        registerFor(s.engineAgent, s.pendingVersion);
        s.pendingVersion.clear();
    }
    // Without a stored value, the engine's own agent is used.
    return ns::UserDefaults::standardUserDefaults().stringForKey(kKey).value_or(engineAgent);
}

void reset() { state() = State{}; }

} // namespace ui::UserAgent
