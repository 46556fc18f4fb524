#pragma once

#include "sandbox/SandboxServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <source_location>

// Starts an in-process sandbox on an ephemeral port for each test, with no demo data (every
// action a test does not script gets 501), and points the app's server settings at it through
// POLLMINT_SERVER_ROOT, POLLMINT_STATIC_HOST, POLLMINT_IMAGE_HOST and POLLMINT_WEB_HOST.
class SandboxFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    sandbox::SandboxServer& sandbox() { return *server_; }

    void scriptJson(const QString& action, const QJsonObject& body, int status = 200,
                    const QByteArray& contentType = "text/html; charset=utf-8", int delayMs = 0);

    // The image host answers every avatar address with a small picture.
    void serveAvatarPictures();

    // Runs the event loop until a request of `action` has been recorded; the newest one.
    std::optional<sandbox::RecordedRequest>
    waitForRequest(const QString& action, int timeoutMs = 5000,
                   std::source_location where = std::source_location::current());

    // Sends one request of its own to the sandbox and waits for its answer and those of every
    // request the app sent before: those have reached the sandbox (and are in its records).
    bool roundTrip(int timeoutMs = 5000,
                   std::source_location where = std::source_location::current());

    // Waits until the response to every request a start made on a worker has reached the main
    // thread, where the start's first frame may still hold its completion.
    bool startRepliesIn(int timeoutMs = 5000,
                        std::source_location where = std::source_location::current());

    // Set before SetUp: the folder whose <action>.json answers what nothing scripted (the
    // sandbox's demo data); empty, every such action gets 501.
    QString demoDataDir;

private:
    std::unique_ptr<sandbox::SandboxServer> server_;
};
