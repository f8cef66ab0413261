# What the Windows exes and the installer say of the product, in one place.
set(IQTEST_PRODUCT_NAME "Тест IQ")
set(IQTEST_PUBLISHER "iqtest developers")
set(IQTEST_COPYRIGHT "© 2026 iqtest developers")
# The installer's identity across versions: a newer one replaces an older one by it. Never change.
set(IQTEST_UPGRADE_CODE 36007A62-EB04-471C-B412-49B1C118EE26)
set(IQTEST_MSI_NAME iqtest-${PROJECT_VERSION}-x64.msi)
