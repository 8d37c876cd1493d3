expect_status 0 --script "$(script quit_at_bottom.script)"
