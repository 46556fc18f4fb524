#include "personal/NotificationViewController.h"
