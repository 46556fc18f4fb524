#include "personal/PersonViewController.h"
