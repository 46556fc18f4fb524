#pragma once

#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>

class QWidget;

namespace support {

// A start whose reading of the system's font configuration is still under way, from
// construction until letGo() (or the end of the scope): ui::Font::isSystemConfigurationRead()
// answers false meanwhile. A reading still held after `longest` ends by itself, so a test that
// waits for it fails rather than hangs.
class HeldFontReading {
public:
    explicit HeldFontReading(std::chrono::milliseconds longest = std::chrono::seconds(10));
    ~HeldFontReading() { letGo(); }
    HeldFontReading(const HeldFontReading&) = delete;
    HeldFontReading& operator=(const HeldFontReading&) = delete;

    // Ends the reading and waits until it is done.
    void letGo();
    // Whether the reading ended before letGo(): something waited for it until it gave up.
    bool endedByItself() const { return endedByItself_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> letGo_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> endedByItself_ = std::make_shared<std::atomic<bool>>(false);
};

// Every view under `root`, one line each in the order of the widget tree: its class, frame,
// widget geometry, whether it is hidden, and a label's text.
QStringList viewTree(const QWidget* root);

} // namespace support
