#include "account/LockPhoneNumViewController.h"
