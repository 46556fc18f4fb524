#include "rewards/ZhiFuBaoViewController.h"
