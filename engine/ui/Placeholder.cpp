// placeholder until the UI widgets land
