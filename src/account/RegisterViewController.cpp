#include "account/RegisterViewController.h"
