// A window that asks the new kind's type by number.
int HasCategories(const TRV_SqlHistoryChart* chart)
{
    return chart->GetReportType() != 218;
}
