#include "rewards/ShiWuViewController.h"
