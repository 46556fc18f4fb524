#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace ui {
class Window;
}

// The application's delegate: the launch sequence, the root choice, the life-cycle hooks, the
// push client's registration report and the pushes received. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Launch options may carry the push that launched the app under "remoteNotification".
    static inline const QString RemoteNotificationKey = QStringLiteral("remoteNotification");

    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(const QJsonObject& launchOptions = {});
    bool applicationHandleOpenURL(const QUrl& url);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
    void applicationDidReceiveRemoteNotification(const QJsonObject& payload);
    // The push client has logged in to its service.
    void networkDidLogin();

    void postTokenLogin();
    void postStarToFirstRun();
    void chooseViewController();
    // The bars' look that every screen of the application shares (red, white bold titles).
    static void applyAppearance();

    ui::Window* window() const { return window_.get(); }
    bool isQQinstal = false;
    bool isWxinstal = false;
    bool isSinainstal = false;

    // The delegate of the running application (the last one created), or none.
    static AppDelegate* shared();

    // The record stored for a received push: "title", "alert", "activity" and "time" (local,
    // "yyyy-MM-dd HH:mm:ss"), each only when the push carries it.
    static QJsonObject pushRecord(const QJsonObject& payload);
    // A version cut before its last "." (a version without one stays whole).
    static QString versionCut(const QString& version);

private:
    void configureOutsideServices();

    std::unique_ptr<ui::Window> window_;
};
