// Ids of the Windows back-end tests' own resources.
#pragma once

#define IDD_PLATFORM_TEST 200
#define IDC_TEST_INCLUDE 1001
#define IDC_TEST_COUNT 1002
#define IDC_TEST_NAME 1003
#define IDC_TEST_LIST 1004
#define IDC_TEST_APPLY 1005
#define IDS_TEST_TEXT 300
