/*
 * Checks how the app's suffix is joined to a web engine's agent string and when it is stored.
 * withSuffix appends " Pollmint/<version>" or swaps an existing one. registerDefaultWithSuffix
 * stores nothing until agentForNewWebView first reports the engine's agent; after that it writes
 * the "UserAgent" default at once.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UserAgent.h"

#include <gtest/gtest.h>

TEST(UserAgent, SuffixIsAppendedOrReplacedNeverDoubled) {
    struct Case {
        QString agent;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Mozilla/5.0 Engine"), QStringLiteral("Mozilla/5.0 Engine Pollmint/2.1")},
        {QStringLiteral("Mozilla/5.0 Engine Pollmint/1.0"),
         QStringLiteral("Mozilla/5.0 Engine Pollmint/2.1")},
        {QStringLiteral("Pollmint/1.0"), QStringLiteral(" Pollmint/2.1")},
    };
    // An agent that is only the old suffix loses all of it, so the result is just the separating
    // space and the new suffix.
    for (const auto& c : cases)
        EXPECT_EQ(ui::UserAgent::withSuffix(c.agent, QStringLiteral("2.1")), c.expected);
}

TEST(UserAgent, RegistrationWaitsForTheFirstWebView) {
    ui::UserAgent::registerDefaultWithSuffix(QStringLiteral("2.1"));
    // With no web view made yet, the engine's agent is unknown, so registering writes nothing.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("UserAgent")));

    // The first web view both gets the joined agent and causes it to be stored.
    EXPECT_EQ(ui::UserAgent::agentForNewWebView(QStringLiteral("Engine/1")),
              QStringLiteral("Engine/1 Pollmint/2.1"));
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("UserAgent")),
              QStringLiteral("Engine/1 Pollmint/2.1"));

    // Later registrations know the engine's agent and apply at once.
    ui::UserAgent::registerDefaultWithSuffix(QStringLiteral("2.2"));
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("UserAgent")),
              QStringLiteral("Engine/1 Pollmint/2.2"));
}

// Without a registered suffix, a new web view is given the engine's agent unchanged.
TEST(UserAgent, WithoutRegistrationTheEngineAgentIsSent) {
    EXPECT_EQ(ui::UserAgent::agentForNewWebView(QStringLiteral("Engine/1")),
              QStringLiteral("Engine/1"));
}
