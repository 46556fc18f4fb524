#include "rewards/JiangPingViewController.h"
