#include "account/LockEmailViewController.h"
