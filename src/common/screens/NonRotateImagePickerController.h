#pragma once

#include "platform/kit/MediaPicker.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WeakDelegate.h"

class NonRotateImagePickerController;

// Receives what the member picked. A delegate that does not handle the cancel gets the picker
// dismissed for it.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void
    imagePickerControllerDidFinishPickingMediaWithInfo(NonRotateImagePickerController* picker,
                                                       const kit::PickedMedia& info) = 0;
    virtual void imagePickerControllerDidCancel(NonRotateImagePickerController* picker);
};

// The picture and video picker screen of the app, over the platform's media picker. Callers
// make it, set the source (camera or library; for videos the media types, quality and maximum
// duration), become its delegate and present it; the choice starts when it appears and its
// answer goes to the delegate, which dismisses it. Loading its view tints every navigation bar
// made afterwards in the application red (a process-wide look that stays after it closes).
class NonRotateImagePickerController : public ui::ViewController {
public:
    NonRotateImagePickerController();

    static bool isSourceTypeAvailable(kit::MediaSourceType type);

    kit::MediaSourceType sourceType() const { return request_.sourceType; }
    void setSourceType(kit::MediaSourceType type) { request_.sourceType = type; }
    QList<kit::MediaType> mediaTypes() const { return request_.mediaTypes; }
    void setMediaTypes(const QList<kit::MediaType>& types) { request_.mediaTypes = types; }
    kit::VideoQuality videoQuality() const { return request_.videoQuality; }
    void setVideoQuality(kit::VideoQuality quality) { request_.videoQuality = quality; }
    double videoMaximumDuration() const { return request_.videoMaximumDuration; }
    void setVideoMaximumDuration(double seconds) { request_.videoMaximumDuration = seconds; }
    bool allowsEditing() const { return request_.allowsEditing; }
    void setAllowsEditing(bool allows) { request_.allowsEditing = allows; }
    ImagePickerControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    kit::MediaPickRequest request_;
    ui::WeakDelegate<ImagePickerControllerDelegate> delegate_;
    bool started_ = false;
};
