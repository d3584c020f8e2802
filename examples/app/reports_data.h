// The example's stored reports: the report repository's four tables added to ORDERS.DB (two
// reports over the order lines, one asking for a customer) and their description files beside
// the forms. The reports form (REPORTS.PLS) tells the repository where the descriptions lie.
#pragma once

#include <string>

// Adds the tables to the database at the host path and writes R0000001.PRD and R0000002.PRD into
// the host folder; false when a step fails.
bool writeReportRepository(const std::string& databaseFile, const std::string& folder);
