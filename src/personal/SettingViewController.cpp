/*
 * Runs the settings page: three one-row sections titled from dataArray_. The cache row shows the
 * size of the caches folder and empties it when tapped, and the about row opens
 * AboutOurViewController. Clearing runs off the main thread and ends with an alert whose button
 * reloads the cache row. On load, getBasic stores the member's account fields and reloads the
 * table; a refusal shows an alert, and when the log-in is lost that alert's button leads to the
 * start page.
 */
#include "personal/SettingViewController.h"

#include "common/records/GetSelfBasicInfoModel.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "personal/AboutOurViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// 1024 × 1024 bytes.
constexpr double kBytesPerMegabyte = 1048576.0;

} // namespace

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    postGetBasic();
    // One title per section, read by section index when each cell is built.
    dataArray_ = {QStringLiteral("版本"), QStringLiteral("清除缓存"), QStringLiteral("关于朗卡")};
    tableView_ = new ui::TableView(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    addFillingView(tableView_);
}

double SettingViewController::folderSizeAtPath(const QString& path) {
    // A missing path or a plain file gives 0.
    if (!QFileInfo(path).isDir())
        return 0;
    qint64 bytes = 0;
    // Hidden and system entries count too, at every depth below the folder.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link counts as nothing: what it points at is not the app's cache.
        if (!info.isSymLink())
            bytes += info.size();
    }
    // 3145728 bytes gives 3.0, which the cache row shows as "已使用3.00M".
    return double(bytes) / kBytesPerMegabyte;
}

void SettingViewController::clearFolder(const QString& path) {
    const QFileInfo folder(path);
    // A folder reached through a link is left alone, as is any path that is not a folder.
    if (!folder.isDir() || folder.isSymLink())
        return;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself, never what it points at; a folder with everything in it
        // (removeRecursively does not follow links either).
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

void SettingViewController::beginClean() {
    const QString caches = ns::Sandbox::cachesDirectory();
    // The QPointer goes null if the page is destroyed while the folder is being cleared, and the
    // alert is then skipped.
    const QPointer<SettingViewController> page(this);
    // Clearing runs on a global queue; the alert is built back on the main queue.
    ns::Dispatch::global([caches, page] {
        clearFolder(caches);
        ns::Dispatch::main([page] {
            if (!page)
                return;
            auto* alert = new ui::AlertView(QStringLiteral("恭喜"), QStringLiteral("缓存清理成功"),
                                            page, QStringLiteral("确定"));
            alert->setTag(CacheClearedAlertTag);
            alert->show();
        });
    });
}

ui::TableViewCell*
SettingViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) {
    auto* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("setting"));
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("setting"));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(dataArray_.value(path.section));
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
    cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(13));
    switch (path.section) {
    case 0:
        // The trailing spaces push the version in from the row's right edge.
        cell->detailTextLabel()->setText(ns::Bundle::shortVersion() + QStringLiteral("        "));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        break;
    case 1:
        // The size is measured afresh each time this cell is built, so a reload of the row shows
        // the size after clearing.
        cell->detailTextLabel()->setText(
            QStringLiteral("已使用%1M")
                .arg(folderSizeAtPath(ns::Sandbox::cachesDirectory()), 0, 'f', 2));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        break;
    default:
        cell->detailTextLabel()->setText(QString());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        break;
    }
    return cell;
}

void SettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                             const ui::IndexPath& path) {
    // Only the cache and about rows act on a tap; the version row does nothing.
    if (path.section == 1) {
        beginClean();
    } else if (path.section == 2) {
        auto about = std::make_shared<AboutOurViewController>();
        about->setTitle(QStringLiteral("关于朗卡"));
        if (auto* nav = navigationController())
            nav->pushViewController(about, true);
    }
}

void SettingViewController::postGetBasic() {
    PMHttpTool::send(
        this, PMHttpTool::Road::OwnClient, RequestParams::member(QStringLiteral("getBasic")),
        {.success = [this](const ServerReply& reply) {
            // A success without the member's record is refused: nothing stored changes.
            if (reply.code != 1 || !reply.data.isObject()) {
                // Code -1 tags the alert as a lost log-in, so its button leads to the start page;
                // other refusals get tag 0, whose button does nothing.
                showAlert(QStringLiteral("警告"),
                          reply.refusalText(QStringLiteral("获取账号信息失败")),
                          {QStringLiteral("确认")}, reply.code == -1 ? LoginLostAlertTag : 0);
                return;
            }
            GetSelfBasicInfoModel::modelWithDic(reply.dataObject()).storeAccount();
            tableView_->reloadData();
        }});
}

void SettingViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                          int buttonIndex) {
    // Only the first button acts.
    if (buttonIndex != 0)
        return;
    if (alertView->tag() == CacheClearedAlertTag)
        tableView_->reloadRowsAtIndexPaths({{1, 0}}, ui::TableViewRowAnimation::Middle);
    else if (alertView->tag() == LoginLostAlertTag)
        showStartPageAsRoot();
}
