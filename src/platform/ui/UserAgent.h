#pragma once

#include <QString>

namespace ui {

// The agent text that web views send: the settings-store value "UserAgent" (normally a
// registered default) or, without one, the engine's own agent.
//
// The engine loads only when a web page is first shown (loading it at start-up would slow the
// start), so its own agent text is unknown until then. `registerDefaultWithSuffix` therefore
// keeps the wanted suffix and registers the default as soon as the engine's agent is known:
// at once when a web view already ran, otherwise when the next web view is created.
namespace UserAgent {

// `agent` with " Pollmint/<version>": from the character before the first "Pollmint" to the
// end is replaced, otherwise the suffix is appended; so it never occurs twice.
QString withSuffix(const QString& agent, const QString& shortVersion);

// Registers the "UserAgent" default as the engine's agent with the suffix of `shortVersion`.
void registerDefaultWithSuffix(const QString& shortVersion);

// For a web view being created: completes a pending registration with the engine's agent and
// answers the agent the view must send.
QString agentForNewWebView(const QString& engineAgent);

// Forgets what was learnt and kept (tests).
void reset();

} // namespace UserAgent
} // namespace ui
