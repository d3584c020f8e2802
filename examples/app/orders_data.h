// The example's order data: the SQLite database ORDERS.DB with the table orders (id, customer,
// item, quantity) and a few orders, and their lines in orderlines (line_no, order_id, product,
// amount), which the orders and order lines forms reach through the local SQL driver.
#pragma once

#include <string>

// Writes the database file at the host path, replacing it; false when the engine refuses a step.
bool writeOrderData(const std::string& hostFile);
