#include "home/WenJuanViewController.h"
