#include "rewards/PhoneNumViewController.h"
