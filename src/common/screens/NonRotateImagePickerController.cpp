/*
 * Runs the app's picture and video picker over the shared platform media picker. The setters fill
 * request_, and the first viewDidAppear hands that request to the platform picker once, guarded by
 * started_. The answer comes back through PMHttpTool::offRoad with this controller as owner and
 * goes to the delegate's finish or cancel method; with no delegate the controller dismisses
 * itself. The second block given to offRoad dismisses the picker without reaching the delegate.
 */
#include "common/screens/NonRotateImagePickerController.h"

#include "common/widgets/AppColors.h"
#include "net/PMHttpTool.h"
#include "platform/ui/NavigationBar.h"

// The default cancel dismisses the picker it was given, so a delegate that only handles the finish
// still sees the picker close.
void ImagePickerControllerDelegate::imagePickerControllerDidCancel(
    NonRotateImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

NonRotateImagePickerController::NonRotateImagePickerController() = default;

bool NonRotateImagePickerController::isSourceTypeAvailable(kit::MediaSourceType type) {
    return kit::MediaPicker::shared().isSourceTypeAvailable(type);
}

void NonRotateImagePickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    ui::NavigationBar::appearance().barTintColor = AppColors::red;
}

void NonRotateImagePickerController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // viewDidAppear can run more than once, and started_ is never cleared, so each controller
    // starts exactly one pick.
    if (started_)
        return;
    started_ = true;
    // The pending pick holds only a weak reference, so it does not keep the controller alive; a
    // controller that is gone by the answer gets nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The pick belongs to the log-in it starts under, as a request does: an answer after that
    // log-in ended reaches no delegate, and the picker goes.
    kit::MediaPicker::shared().pick(
        request_, PMHttpTool::offRoad(
                      PMHttpTool::Owner::noPresenter(this),
                      [weakSelf](std::optional<kit::PickedMedia> media) {
                          auto self = std::static_pointer_cast<NonRotateImagePickerController>(
                              weakSelf.lock());
                          if (!self)
                              return;
                          ImagePickerControllerDelegate* delegate = self->delegate();
                          // Media with a delegate finishes the pick, and an empty answer with a
                          // delegate counts as a cancel; without a delegate the picker dismisses
                          // itself whatever came back.
                          if (media && delegate)
                              delegate->imagePickerControllerDidFinishPickingMediaWithInfo(
                                  self.get(), *media);
                          else if (delegate)
                              delegate->imagePickerControllerDidCancel(self.get());
                          else
                              self->dismissViewControllerAnimated(true);
                      },
                      [weakSelf] {
                          if (auto self = weakSelf.lock())
                              self->dismissViewControllerAnimated(true);
                      }));
}
