' Scripts of the custom controls form: each control's notification code arrives as the event.
SUB Remember(event)
  Display "Status", "Remember me was clicked"
END SUB

SUB Small(event)
  Display "Status", "Small chosen"
END SUB

SUB Large(event)
  Display "Status", "Large chosen"
END SUB

' The spin notifies 1 for its upper arrow and 0 for its lower one.
SUB Counter(event)
  IF event = 1 THEN
    Display "Status", "Spin: up"
  ELSE
    Display "Status", "Spin: down"
  END IF
END SUB

SUB Colours(event)
  Display "Status", "A colour was picked"
END SUB
