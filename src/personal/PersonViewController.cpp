#include "personal/PersonViewController.h"

void PersonViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    disableLeftBackItem();
}
