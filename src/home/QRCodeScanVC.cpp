#include "home/QRCodeScanVC.h"
