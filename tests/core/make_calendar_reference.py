#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes calendar_reference.inc: for every month of 1900 to 2100, what Python's calendar
module says about it. The calendar layout tests compare against this table."""
import calendar
import datetime

def lead_and_lines(year, month, firstweekday):
    weeks = calendar.Calendar(firstweekday).monthdayscalendar(year, month)
    lead = sum(1 for d in weeks[0] if d == 0)
    return lead, len(weeks)

rows = []
for year in range(1900, 2101):
    for month in range(1, 13):
        length = calendar.monthrange(year, month)[1]
        # calendar.weekday: Monday 0 .. Sunday 6; the layout counts Sunday 1 .. Saturday 7.
        first = (calendar.weekday(year, month, 1) + 1) % 7 + 1
        lead_mon, lines_mon = lead_and_lines(year, month, calendar.MONDAY)
        lead_sun, lines_sun = lead_and_lines(year, month, calendar.SUNDAY)
        two_mon = -(-(lead_mon + length) // 14)
        two_sun = -(-(lead_sun + length) // 14)
        iso = [datetime.date(year, month, d).isocalendar()[1] for d in (1, 15, length)]
        rows.append("{%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d}," % (
            year, month, first, length, lead_mon, lines_mon, two_mon, lead_sun, lines_sun, two_sun, *iso))

with open("calendar_reference.inc", "w") as f:
    f.write("// Made by make_calendar_reference.py from Python's calendar module; do not edit.\n")
    f.write("// year, month, weekday of the 1st (1 = Sunday), length,\n")
    f.write("// Monday start: lead cells, lines with one week, lines with two,\n")
    f.write("// Sunday start: the same three, ISO week of the 1st, the 15th and the last day.\n")
    f.write("\n".join(rows) + "\n")
