#include "account/ScanToLoginVC.h"
