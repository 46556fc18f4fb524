#include "rewards/LipingViewController.h"
