#include "rewards/JiangPingViewController.h"

void JiangPingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    disableLeftBackItem();
}
