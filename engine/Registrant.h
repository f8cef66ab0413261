/*
 * Holds the surname and first name that registration hands on to the results window.
 */
#pragma once

#include <string>

struct Registrant {
  std::string Surname;
  std::string FirstName;
};
