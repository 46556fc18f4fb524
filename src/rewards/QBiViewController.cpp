#include "rewards/QBiViewController.h"
