#include "home/ActivityViewController.h"
